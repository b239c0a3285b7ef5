#include "browser/gtk/download_saver_gtk.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/atomic_file.h"

namespace ts::browser {
namespace fs = std::filesystem;
namespace {

fs::path downloadsFolder() {
    const fs::path home = g_get_home_dir();
    const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (special && fs::path(special) != home) return special;
    std::error_code ec;
    if (fs::is_directory(home / "Downloads", ec)) return home / "Downloads";
    return home;
}

// The site names the file; only its last part counts, so it cannot point
// the chooser into another folder.
std::string fileNameOf(const char* suggested) {
    std::string name = fs::path(suggested ? suggested : "").filename().string();
    if (name.empty() || name == "." || name == "..") name = "download";
    return name;
}

// The window the download came from (an AI site's window, or the panel the
// pane sits in), so the chooser shows over it even while the panel is folded
// or hidden; `fallback` when the download has no view on screen.
GtkWindow* windowOf(WebKitDownload* download, GtkWindow* fallback) {
    WebKitWebView* view = webkit_download_get_web_view(download);
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    if (top && GTK_IS_WINDOW(top) && gtk_widget_get_mapped(top)) return GTK_WINDOW(top);
    return fallback;
}

// Let go of the chooser once it has finished emitting its answer.
void releaseLater(GtkFileChooserNative* dialog) {
    g_idle_add(+[](gpointer d) -> gboolean {
        g_object_unref(d);
        return G_SOURCE_REMOVE;
    }, dialog);
}

}  // namespace

struct DownloadSaverGtk::Saving {
    DownloadSaverGtk* owner = nullptr;
    WebKitDownload* download = nullptr;  // held until the download ends
    std::string name = {};
    std::unique_ptr<AtomicFileWriter> writer = nullptr;
    GtkFileChooserNative* dialog = nullptr;  // while the chooser is open
    bool userCancelled = false;
    std::string failure = {};

    void tell(const Json& outcome) {
        try {
            owner->events_.emit("browser:download", outcome);
        } catch (const std::exception&) {
            // The note is lost; the file is where the user put it.
        }
    }
};

void DownloadSaverGtk::attach(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(&DownloadSaverGtk::onStarted), this);
}

void DownloadSaverGtk::onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto* saving = new Saving{static_cast<DownloadSaverGtk*>(self), WEBKIT_DOWNLOAD(g_object_ref(download))};
    g_signal_connect(download, "decide-destination", G_CALLBACK(&DownloadSaverGtk::onDecideDestination), saving);
    g_signal_connect(download, "failed", G_CALLBACK(&DownloadSaverGtk::onFailed), saving);
    g_signal_connect(download, "finished", G_CALLBACK(&DownloadSaverGtk::onFinished), saving);
}

gboolean DownloadSaverGtk::onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto* saving = static_cast<Saving*>(data);
    saving->name = fileNameOf(suggested);
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("ダウンロードを保存", windowOf(download, saving->owner->parent_()),
                                    GTK_FILE_CHOOSER_ACTION_SAVE, "保存", "キャンセル");
    saving->dialog = dialog;
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, downloadsFolder().c_str());
    gtk_file_chooser_set_current_name(chooser, saving->name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(&DownloadSaverGtk::onChosen), saving);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    return TRUE;  // the download waits for the choice
}

void DownloadSaverGtk::onChosen(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* saving = static_cast<Saving*>(data);
    char* path = response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)) : nullptr;
    saving->dialog = nullptr;
    releaseLater(GTK_FILE_CHOOSER_NATIVE(dialog));
    if (!path) {
        saving->userCancelled = true;
        webkit_download_cancel(saving->download);
        return;
    }
    const fs::path target = path;
    g_free(path);
    saving->name = target.filename().string();
    try {
        // The engine writes into the writer's temporary file beside the
        // target; the rename at the end makes the file appear whole.
        saving->writer = std::make_unique<AtomicFileWriter>(target);
    } catch (const std::exception& e) {
        saving->failure = e.what();
        webkit_download_cancel(saving->download);
        return;
    }
    char* uri = g_filename_to_uri(saving->writer->tempPath().c_str(), nullptr, nullptr);
    webkit_download_set_allow_overwrite(saving->download, TRUE);
    webkit_download_set_destination(saving->download, uri);
    g_free(uri);
}

void DownloadSaverGtk::onFailed(WebKitDownload*, GError* error, gpointer data) {
    auto* saving = static_cast<Saving*>(data);
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER) &&
        saving->failure.empty())
        saving->userCancelled = true;
    else if (saving->failure.empty())
        saving->failure = error->message;
}

// Comes after "failed" too.
void DownloadSaverGtk::onFinished(WebKitDownload* download, gpointer data) {
    std::unique_ptr<Saving> saving(static_cast<Saving*>(data));
    g_signal_handlers_disconnect_by_data(download, saving.get());
    if (saving->dialog) {
        // The download failed while the user was still choosing: the
        // question has no answer to wait for any more.
        g_signal_handlers_disconnect_by_data(saving->dialog, saving.get());
        gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(saving->dialog));
        releaseLater(saving->dialog);
    }
    if (saving->failure.empty() && !saving->userCancelled) {
        try {
            if (!saving->writer) throw std::runtime_error("the download ended before a place was chosen");
            saving->writer->commit();
        } catch (const std::exception& e) {
            saving->failure = e.what();
        }
    }
    saving->writer.reset();  // an uncommitted file goes
    if (!saving->failure.empty())
        saving->tell({{"name", saving->name}, {"saved", false}, {"reason", saving->failure}});
    else if (!saving->userCancelled)
        saving->tell({{"name", saving->name}, {"saved", true}});
    g_object_unref(saving->download);
}

}  // namespace ts::browser
