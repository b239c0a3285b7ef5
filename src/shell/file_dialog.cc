/*
 * Runs a native, modal file-open dialog that does not block the loop, built from the document's
 * options, and reports the choice through a callback. openFileDialog builds the chooser from the
 * parsed DialogSpec. It then hands a heap-allocated DialogRun, holding the dialog, the multiple
 * flag and the callback, to the response handler. onResponse turns the accepted files into local
 * paths, releases the run and the dialog, and only then calls done.
 */
#include "shell/file_dialog.h"

#include <string>

#include "shell/dialog_options.h"

namespace ts::shell {
namespace {

struct DialogRun {
    GtkFileChooserNative* dialog;
    bool multiple;
    std::function<void(Json)> done;
};

void onResponse(GtkNativeDialog*, gint response, gpointer data) {
    auto* run = static_cast<DialogRun*>(data);
    Json result = nullptr;
    // Any answer other than accept, such as cancel or closing the dialog, leaves the result null.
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
        // Files without a local path are skipped. In multiple mode an empty list becomes null
        // rather than [], and single mode takes the first path.
        if (run->multiple)
            result = paths.empty() ? Json(nullptr) : paths;
        else if (!paths.empty())
            result = paths.front();
    }
    // The callback is moved out before the run is deleted, and it runs last, so nothing freed here
    // is touched afterwards.
    auto done = std::move(run->done);
    g_object_unref(run->dialog);
    delete run;
    done(std::move(result));
}

}  // namespace

void openFileDialog(GtkWindow* parent, const Json& options, std::function<void(Json)> done) {
    const DialogSpec spec = readDialogOptions(options);
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(spec.title.empty() ? nullptr : spec.title.c_str(), parent,
                                                               GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, spec.multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!spec.folder.empty()) gtk_file_chooser_set_current_folder(chooser, spec.folder.c_str());
    for (const DialogFilterSpec& f : spec.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& pattern : f.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

    // The run lives until onResponse frees it, together with the dialog's reference from
    // gtk_file_chooser_native_new.
    auto* run = new DialogRun{dialog, spec.multiple, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), run);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace ts::shell
