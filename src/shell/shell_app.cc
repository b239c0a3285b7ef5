#include "shell/shell_app.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "browser/gtk/ai_web_windows_gtk.h"
#include "app/live_files.h"
#include "browser/gtk/browser_pane_gtk.h"
#include "browser/gtk/download_saver_gtk.h"
#include "browser/gtk/web_page_context.h"
#include "control/hotkey_control.h"
#include "core/command_registry.h"
#include "platform/app_icon.h"
#include "platform/linux/appindicator_tray.h"
#include "platform/linux/fdo_notifier.h"
#include "platform/linux/gio_folder_opener.h"
#include "platform/linux/gio_file_watcher.h"
#include "platform/linux/gio_uri_launcher.h"
#include "platform/linux/session_hotkeys.h"
#include "platform/linux/xdg_autostart.h"
#include "shell/app_identity.h"
#include "shell/asset_catalog.h"
#include "shell/automation.h"
#include "shell/bridge.h"
#include "shell/builtin_operations.h"
#include "shell/command_set.h"
#include "shell/debounce.h"
#include "shell/document_context.h"
#include "shell/engine_environment.h"
#include "shell/event_broadcaster.h"
#include "shell/main_thread_queue.h"
#include "shell/quit_sequence.h"
#include "shell/window_set.h"
#include "shell/window_spec.h"
#include "shell/window_state.h"
#include "shell/worker_pool.h"
#include "storage/base_dir.h"
#include "storage/data_dir.h"
#include "storage/document_leftovers.h"

namespace ts::shell {
namespace {

// How long start-up waits for the desktop to say whether it offers the
// global-shortcuts portal (Wayland sessions only).
constexpr int kPortalWaitMs = 2000;

// How long the windows have to stay put before their state is written: a
// drag or a resize animation writes once, at its end.
constexpr guint kStateQuietMs = 500;

// The desktop's id for this launch: a startup-notification id (X11) or an
// activation token (Wayland), whichever it handed over.
std::string launchToken() {
    for (const char* name : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

class Shell {
public:
    explicit Shell(bool automation) : automation_(automation) {
        // A plain GApplication is the single-instance guard: GtkApplication
        // would add session and portal round trips that cost start-up time.
        app_ = g_application_new(kAppId, G_APPLICATION_DEFAULT_FLAGS);
        g_signal_connect(app_, "startup", G_CALLBACK(+[](GApplication*, gpointer self) {
                             static_cast<Shell*>(self)->startServices();
                         }), this);
        g_signal_connect(app_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                             static_cast<Shell*>(self)->activate();
                         }), this);
        addActions();
    }

    int run() {
        const int status = g_application_run(app_, 0, nullptr);
        return status_ != 0 ? status_ : status;
    }

    // A launch with an action: handed to the running program, whose window
    // may take the focus with this launch's token; or, when none runs, this
    // process becomes the program and performs the action once it is ready.
    int runAction(HotkeyAction action) {
        const std::string id = hotkeyActionInfo(action).id;
        if (auto status = handOver(id.c_str(), g_variant_new_string(launchToken().c_str()))) return *status;
        // GTK takes a startup id of its own launch itself.
        pending_.emplace_back(action, std::string());
        return run();
    }

    // `--quit`: the running program ends the way its tray item ends it; with
    // none running there is nothing to do.
    int runQuit() { return handOver("quit", nullptr).value_or(0); }

    // Activates the application action in the running program and gives the
    // exit status; nothing when this process is the first and only one.
    std::optional<int> handOver(const char* action, GVariant* parameter) {
        GError* error = nullptr;
        if (!g_application_register(app_, nullptr, &error)) {
            fail(error->message);
            g_error_free(error);
            if (parameter) g_variant_unref(g_variant_ref_sink(parameter));
            return status_;
        }
        if (!g_application_get_is_remote(app_)) {
            if (parameter) g_variant_unref(g_variant_ref_sink(parameter));
            return std::nullopt;
        }
        g_action_group_activate_action(G_ACTION_GROUP(app_), action, parameter);
        g_dbus_connection_flush_sync(g_application_get_dbus_connection(app_), nullptr, nullptr);
        return 0;
    }

private:
    // One application action per hotkey action ("quick", "toggle",
    // "mode-board", ...), its parameter the launch's activation token.
    void addActions() {
        for (const HotkeyActionInfo& info : hotkeyActions()) {
            GSimpleAction* action = g_simple_action_new(info.id.c_str(), G_VARIANT_TYPE_STRING);
            g_signal_connect(action, "activate", G_CALLBACK(+[](GSimpleAction* a, GVariant* token, gpointer self) {
                                 auto found = hotkeyActionById(g_action_get_name(G_ACTION(a)));
                                 if (found) static_cast<Shell*>(self)->request(*found, g_variant_get_string(token, nullptr));
                             }), this);
            g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(action));
            g_object_unref(action);
        }
        GSimpleAction* quit = g_simple_action_new("quit", nullptr);
        g_signal_connect(quit, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer self) {
                             static_cast<Shell*>(self)->quit();
                         }), this);
        g_action_map_add_action(G_ACTION_MAP(app_), G_ACTION(quit));
        g_object_unref(quit);
    }

    // Performs an action from outside now, or once both documents have
    // loaded (an event sent before would reach no listener).
    void request(HotkeyAction action, const std::string& token) {
        if (failed_) return;
        if (!ready_) {
            pending_.emplace_back(action, token);
            return;
        }
        control_->perform(action, token);
    }

    void becomeReady() {
        ready_ = true;
        for (auto& [action, token] : std::exchange(pending_, {})) control_->perform(action, token);
    }

    // Services, hotkeys and commands, in the primary instance only (the guard
    // has already handed a second launch to the running program by now).
    void startServices() {
        g_application_hold(app_);  // resident until quit
        if (!gtk_init_check(nullptr, nullptr)) {
            const char* display = std::getenv("DISPLAY");
            fail(display && *display
                     ? std::string("cannot open the X display \"") + display +
                           "\"; Tessarindo runs on X11 (XWayland under Wayland)"
                     : std::string("no X display: DISPLAY is not set; Tessarindo runs on X11 "
                                   "(under Wayland it needs XWayland)"));
            return;
        }
        queue_ = std::make_unique<MainThreadQueue>();
        events_ = std::make_unique<EventBroadcaster>(windows_, *queue_);
        savedStates_ = readWindowStates(windowStateFile());
        startBrowser();
        commands_ = std::make_unique<CommandSet>(*events_, browserPane_.get(), aiWindows_.get());
        autostart_ = std::make_unique<XdgAutostart>();
        try {
            hotkeys_ = createSessionHotkeys(
                g_application_get_dbus_connection(app_), kAppId, kPortalWaitMs,
                gdk_display_get_name(gdk_display_get_default()),
                [this](const std::string& token) { windows_.useActivationToken(token); },
                [this](const std::string& reach) { reach_ = reach; });
            control_ = std::make_unique<HotkeyControl>(*hotkeys_, windows_, *events_);
            control_->registerFixedHotkeys();
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }

        control_->registerShellCommands(commands_->registry());
        quit_ = std::make_unique<QuitSequence>(windows_, [this] { finish(); });
        builtins_ = std::make_unique<BuiltinOperations>(windows_, *events_, *autostart_, *quit_);
        builtins_->addQuery("hotkeys:reach", [this] { return Json(reach_); });
        // Why the stored quick-input key was refused at start, or null.
        builtins_->addQuery("hotkeys:quick_refusal", [this] {
            const auto refusal = control_->quickRefusal();
            return refusal ? Json(*refusal) : Json();
        });
        // The tray menu's way out, for desktops that show no tray.
        builtins_->addQuery("app:quit", [this] {
            quit();
            return Json();
        });
        builtins_->addQuery("tray:shown", [this] { return Json(tray_ && tray_->shown()); });
        // The data folder, resolved here: the document never names a path to open.
        builtins_->addQuery("folder:open_data", [this] {
            folders_.open(StorageDirs::resolve(defaultBaseDir).data);
            return Json();
        });
        bridge_ = std::make_unique<Bridge>(commands_->registry(), *builtins_, pool_, *queue_);
        for (int signal : {SIGTERM, SIGINT})
            g_unix_signal_add(signal, +[](gpointer self) -> gboolean {
                static_cast<Shell*>(self)->quit();
                return G_SOURCE_CONTINUE;
            }, this);
    }

    // The browser pane over "main" and the AI sites' windows, both built on
    // the UI thread when a command first asks for them.
    void startBrowser() {
        const browser::UiThread ui{[this] { return queue_->onMainThread(); },
                                   [this](std::function<void()> work) { queue_->post(std::move(work)); }};
        browserPane_ = std::make_unique<browser::BrowserPaneGtk>(ui, *events_, uriLauncher_, [this]() -> GtkOverlay* {
            AppWindow* main = windows_.find("main");
            return main ? main->overlay() : nullptr;
        });
        aiWindows_ = std::make_unique<browser::AiWebWindowsGtk>(ui, savedStates_);
        downloads_ = std::make_unique<browser::DownloadSaverGtk>(*events_, [this]() -> GtkWindow* {
            AppWindow* main = windows_.find("main");
            return main ? main->gtkWindow() : nullptr;
        });
        // Not the context itself: made now, it would start its network process
        // with the program, long before any page is opened.
        browser::whenWebPageContextMade([this](WebKitWebContext* context) { downloads_->attach(context); });
    }

    void activate() {
        if (failed_) return;
        if (started_) {
            // A second launch: bring the main window back, nothing more.
            windows_.show("main");
            windows_.focus("main");
            return;
        }
        started_ = true;
        try {
            createWindows();
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }
        try {
            tray_ = std::make_unique<AppIndicatorTray>();
            control_->setupTray(*tray_, appIconPath(), [this] { quit(); });
        } catch (const std::exception& e) {
            fail(e.what());
            return;
        }
        control_->setupQuickHotkey(defaultBaseDir());
        watchDataFolder();
        // Off the UI thread: it lists folders on what may be a network share.
        pool_.submit([] { removeDocumentLeftovers(defaultBaseDir()); });
    }

    // Changes to the stored files from other programs reach the documents.
    void watchDataFolder() {
        liveFiles_ = std::make_unique<LiveFiles>(defaultBaseDir, commands_->knownFiles(), *events_);
        watcher_ = std::make_unique<GioFileWatcher>([this](const std::filesystem::path& file) { liveFiles_->changed(file); });
        liveFiles_->start(*watcher_);
    }

    // The windows, "main" then "quick", sharing one web process, and the
    // document loaded into both, "main" first.
    void createWindows() {
        if (const auto icon = appIconPath(); !icon.empty())
            gtk_window_set_default_icon_from_file(icon.c_str(), nullptr);
        catalog_ = std::make_unique<AssetCatalog>(embeddedAssetPack());
        context_ = createDocumentContext(*catalog_);
        if (automation_) allowAutomation(context_, [this] { return windows_.find("main")->view().webView(); });

        const Dispatch dispatch = [this](DocumentView& from, const std::string& cmd, const Json& args,
                                         Responder respond) { bridge_->dispatch(from, cmd, args, std::move(respond)); };
        DocumentView* first = nullptr;
        for (const WindowSpec* spec : {&mainWindowSpec(), &quickWindowSpec()}) {
            auto view = std::make_unique<DocumentView>(context_, first, spec->label, dispatch, notifier_, automation_);
            if (!first) first = view.get();
            std::optional<WindowGeometry> saved;
            if (auto it = savedStates_.find(spec->label); it != savedStates_.end()) saved = it->second;
            AppWindow& window = windows_.add(std::make_unique<AppWindow>(*spec, std::move(view), saved));
            if (spec->rememberState) window.setGeometryChangeHandler([this] { stateWrite_.poke(); });
        }
        // "quick" loads once "main" has, so that the first paint of "main"
        // does not share the web process with a second document.
        windows_.find("main")->view().load([this] {
            windows_.find("quick")->view().load([this] { becomeReady(); });
        });
    }

    void quit() {
        if (quit_)
            quit_->start();
        else
            finish();
    }

    // The window state of every remembered window, then out with status 0.
    void finish() {
        writeWindowState();
        g_application_quit(app_);
    }

    void writeWindowState() {
        WindowStates states = readWindowStates(windowStateFile());
        for (const auto& window : windows_.all())
            if (window->spec().rememberState) states[window->spec().label] = window->geometry();
        if (aiWindows_)
            for (const auto& [label, geometry] : aiWindows_->geometries()) states[label] = geometry;
        try {
            if (!windows_.all().empty()) writeWindowStates(windowStateFile(), states);
        } catch (const std::exception& e) {
            // The next change or the quit tries again; the place is a comfort,
            // not the user's data.
            std::cerr << kProgramName << ": cannot write the window state: " << e.what() << std::endl;
        }
    }

    void fail(const std::string& reason) {
        std::cerr << "error while running " << kProductName << ": " << reason << std::endl;
        status_ = 1;
        failed_ = true;
        g_application_quit(app_);
    }

    GApplication* app_ = nullptr;
    const bool automation_;
    int status_ = 0;
    bool failed_ = false;
    bool started_ = false;
    bool ready_ = false;  // both documents loaded
    std::vector<std::pair<HotkeyAction, std::string>> pending_;
    std::string reach_ = "everywhere";

    WorkerPool pool_;
    FdoNotifier notifier_;  // outlives the views that use it
    WindowSet windows_;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<EventBroadcaster> events_;
    std::unique_ptr<browser::BrowserPaneGtk> browserPane_;
    std::unique_ptr<browser::AiWebWindowsGtk> aiWindows_;
    GioUriLauncher uriLauncher_;
    std::unique_ptr<browser::DownloadSaverGtk> downloads_;
    std::unique_ptr<CommandSet> commands_;
    std::unique_ptr<XdgAutostart> autostart_;
    GioFolderOpener folders_;
    WindowStates savedStates_;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    std::unique_ptr<HotkeyControl> control_;
    std::unique_ptr<QuitSequence> quit_;
    std::unique_ptr<BuiltinOperations> builtins_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<AssetCatalog> catalog_;
    WebKitWebContext* context_ = nullptr;
    std::unique_ptr<AppIndicatorTray> tray_;
    std::unique_ptr<LiveFiles> liveFiles_;
    Debounce stateWrite_{kStateQuietMs, [this] { writeWindowState(); }};
    std::unique_ptr<GioFileWatcher> watcher_;
};

}  // namespace

int runShell(const LaunchOptions& options) {
    // Global key grabs and always-on-top need X11 (XWayland under Wayland).
    // GDK_BACKEND would win over the allowed list and leave no backend at
    // all (GDK_BACKEND=wayland), so it is set to X11 for this process and
    // the engine's own processes alike.
    g_setenv("GDK_BACKEND", "x11", TRUE);
    gdk_set_allowed_backends("x11");
    g_set_prgname(kProgramName);
    g_set_application_name(kProductName);
    prepareEngineEnvironment();
    // The shell lives until the process ends; worker threads may still be
    // inside a network call then, so nothing is torn down behind them.
    auto* shell = new Shell(options.automation);
    if (options.quit) return shell->runQuit();
    return options.action ? shell->runAction(*options.action) : shell->run();
}

}  // namespace ts::shell
