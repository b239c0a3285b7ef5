#include "shell/file_dialog.h"

#include <cctype>
#include <string>

namespace ts::shell {
namespace {

struct DialogRun {
    GtkFileChooserNative* dialog;
    bool multiple;
    std::function<void(Json)> done;
};

// "jpg" → "*.[jJ][pP][gG]": GTK's patterns are case-sensitive.
std::string anyCasePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (unsigned char c : extension) {
        if (std::isalpha(c)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(c));
            pattern += static_cast<char>(std::toupper(c));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            pattern += '[';
            pattern += static_cast<char>(c);
            pattern += ']';
        } else {
            pattern += static_cast<char>(c);
        }
    }
    return pattern;
}

std::string text(const Json& options, const char* key) {
    auto it = options.find(key);
    return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void addFilters(GtkFileChooser* chooser, const Json& options) {
    auto it = options.find("filters");
    if (it == options.end() || !it->is_array()) return;
    for (const Json& f : *it) {
        if (!f.is_object()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, text(f, "name").c_str());
        if (auto ext = f.find("extensions"); ext != f.end() && ext->is_array())
            for (const Json& e : *ext)
                if (e.is_string()) gtk_file_filter_add_pattern(filter, anyCasePattern(e.get<std::string>()).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
}

void onResponse(GtkNativeDialog*, gint response, gpointer data) {
    auto* run = static_cast<DialogRun*>(data);
    Json result = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(run->dialog));
        Json paths = Json::array();
        for (GSList* it = files; it; it = it->next) {
            if (char* path = g_file_get_path(G_FILE(it->data))) {
                paths.push_back(path);
                g_free(path);
            }
        }
        g_slist_free_full(files, g_object_unref);
        if (run->multiple)
            result = paths.empty() ? Json(nullptr) : paths;
        else if (!paths.empty())
            result = paths.front();
    }
    auto done = std::move(run->done);
    g_object_unref(run->dialog);
    delete run;
    done(std::move(result));
}

}  // namespace

void openFileDialog(GtkWindow* parent, const Json& options, std::function<void(Json)> done) {
    const Json opts = options.is_object() ? options : Json::object();
    const std::string title = text(opts, "title");
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent,
                                                               GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    const auto multipleOption = opts.find("multiple");
    const bool multiple = multipleOption != opts.end() && *multipleOption == true;
    gtk_file_chooser_set_select_multiple(chooser, multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (const std::string folder = text(opts, "defaultPath"); !folder.empty())
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    addFilters(chooser, opts);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

    auto* run = new DialogRun{dialog, multiple, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), run);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace ts::shell
