#include "platform/linux/gio_file_watcher.h"

#include <gio/gio.h>

namespace ts {
namespace {

void reportFile(const FileWatcher::Report& report, GFile* file) {
    if (!file) return;
    if (char* path = g_file_get_path(file)) {
        report(path);
        g_free(path);
    }
}

void onEvent(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event, gpointer data) {
    const auto& report = *static_cast<const FileWatcher::Report*>(data);
    switch (event) {
    // A plain CHANGED comes while a writer is still writing; the file is
    // reported once it is closed (CHANGES_DONE_HINT) instead.
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    case G_FILE_MONITOR_EVENT_CREATED:
    case G_FILE_MONITOR_EVENT_DELETED:
    case G_FILE_MONITOR_EVENT_MOVED_IN:
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
        reportFile(report, file);
        break;
    case G_FILE_MONITOR_EVENT_RENAMED:
        reportFile(report, file);
        reportFile(report, other);
        break;
    default:
        break;
    }
}

}  // namespace

GioFileWatcher::GioFileWatcher(Report report) : report_(std::move(report)) {}

GioFileWatcher::~GioFileWatcher() { unwatchAll(); }

void GioFileWatcher::watch(const std::filesystem::path& dir) {
    // GIO would poll for a folder that is not there yet; the caller watches
    // it once its parent reports it created.
    std::error_code error;
    if (monitors_.count(dir) || !std::filesystem::is_directory(dir, error)) return;
    GFile* file = g_file_new_for_path(dir.c_str());
    GFileMonitor* monitor = g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    g_object_unref(file);
    if (!monitor) return;
    g_signal_connect(monitor, "changed", G_CALLBACK(onEvent), &report_);
    monitors_.emplace(dir, monitor);
}

void GioFileWatcher::unwatchAll() {
    for (auto& [dir, monitor] : monitors_) {
        g_file_monitor_cancel(monitor);
        g_signal_handlers_disconnect_by_data(monitor, &report_);
        g_object_unref(monitor);
    }
    monitors_.clear();
}

}  // namespace ts
