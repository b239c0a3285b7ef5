// Child processes on Windows: CreateProcessW with a UTF-16 command line
// quoted as the C runtime splits it, a batch tool (.cmd, .bat) run through
// "cmd /C", and every child started suspended inside a job object of its own,
// so that terminate() ends the whole tree the tool may have started.
#include "platform/process.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <thread>

#include "platform/process_exit.h"
#include "platform/windows/win_text.h"

namespace ts {
namespace {

// What Exit::system holds on Windows.
struct ChildHandles {
    win::Handle process;
    win::Handle job;
};

ChildHandles& handlesOf(const ChildProcess::Exit& exit) { return *static_cast<ChildHandles*>(exit.system.get()); }

// What a terminated tree exits with: as a child killed by SIGKILL on Linux.
constexpr UINT kTerminatedCode = 128 + 9;

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

bool endsWithNoCase(const std::wstring& s, const std::wstring& end) {
    if (s.size() < end.size()) return false;
    return std::equal(end.rbegin(), end.rend(), s.rbegin(),
                      [](wchar_t a, wchar_t b) { return towlower(a) == towlower(b); });
}

bool isBatch(const std::wstring& program) { return endsWithNoCase(program, L".cmd") || endsWithNoCase(program, L".bat"); }

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');  // before the closing quote
    return out + L"\"";
}

// One argument for a batch file. cmd.exe reads the line before the tool
// does and expands the arguments again wherever the batch file uses them, so
// an argument with a metacharacter goes inside quotes, where cmd leaves it
// alone. Quotes, '%', '!' and line breaks cannot be passed through cmd
// safely at all: such an argument is refused.
std::wstring forBatch(const std::wstring& arg) {
    if (arg.find_first_of(L"\"%!\r\n") != std::wstring::npos) throw ProcessError(EINVAL);
    if (!arg.empty() && arg.find_first_of(L" \t&|<>^(),;=") == std::wstring::npos) return arg;
    std::wstring out = L"\"" + arg;
    // A backslash before the closing quote would escape it for the tool.
    const std::size_t trailing = arg.size() - std::min(arg.size(), arg.find_last_not_of(L'\\') + 1);
    out.append(trailing, L'\\');
    return out + L"\"";
}

// The program as found: a path is taken as it is; a bare name is looked up
// in PATH with the extensions Windows runs.
std::wstring locate(const std::wstring& program, bool searchPath) {
    if (!searchPath || program.find_first_of(L"\\/:") != std::wstring::npos) return program;
    for (const wchar_t* ext : {L"", L".exe", L".com", L".cmd", L".bat"}) {
        if (!*ext && program.find(L'.') == std::wstring::npos) continue;
        wchar_t found[MAX_PATH * 4];
        const DWORD n = SearchPathW(nullptr, program.c_str(), *ext ? ext : nullptr, std::size(found), found, nullptr);
        if (n > 0 && n < std::size(found)) return found;
    }
    throw ProcessError(ENOENT);
}

std::wstring environmentBlock(const std::vector<std::pair<std::string, std::string>>& extra) {
    // Names compare without case on Windows.
    struct NoCase {
        bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
    };
    std::map<std::wstring, std::wstring, NoCase> vars;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* e = block; *e; e += wcslen(e) + 1) {
            const std::wstring entry(e);
            const auto eq = entry.find(L'=', 1);  // "=C:" style names start with '='
            if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : extra) vars[win::toWide(name)] = win::toWide(value);
    std::wstring out;
    for (const auto& [name, value] : vars) (out += name + L"=" + value) += L'\0';
    return out + L'\0';
}

// Connects one standard stream: our end of a pipe, or nothing for NUL.
PipeEnd connect(Stdio how, bool childReads, win::Handle& childEnd) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (how == Stdio::Null) {
        childEnd.reset(CreateFileW(L"NUL", childReads ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr));
        if (!childEnd) throw ProcessError(win::lastErrno());
        return PipeEnd();
    }
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) throw ProcessError(win::lastErrno());
    win::Handle ours(childReads ? write : read);
    childEnd.reset(childReads ? read : write);
    SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(ours.get()), childReads ? _O_WRONLY : _O_RDONLY);
    if (fd < 0) throw ProcessError(EMFILE);
    ours.release();
    return PipeEnd(fd);
}

void watchExit(std::shared_ptr<ChildProcess::Exit> exit) {
    std::thread([exit] {
        const HANDLE process = handlesOf(*exit).process.get();
        const bool ended = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0;
        DWORD code = 0;
        const bool known = ended && GetExitCodeProcess(process, &code);
        std::lock_guard lock(exit->mutex);
        if (known) exit->code = static_cast<int>(code);
        else exit->errnum = win::lastErrno();
        exit->done = true;
        exit->ended.notify_all();
    }).detach();
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const ProcessSpec& spec) {
    if (hasNul(spec.program)) throw ProcessError(EINVAL);
    for (const auto& list : {spec.args})
        for (const auto& s : list)
            if (hasNul(s)) throw ProcessError(EINVAL);
    for (const auto& [name, value] : spec.extraEnv)
        if (hasNul(name) || hasNul(value)) throw ProcessError(EINVAL);

    const std::wstring program = locate(win::toWide(spec.program), spec.searchPath);
    std::wstring application = program;
    std::wstring line = quoted(program);
    if (isBatch(program)) {
        // A batch file runs only through cmd.exe, which parses the line itself;
        // /s takes the outer quotes off and leaves the rest as it is.
        if (program.find_first_of(L"\"%!") != std::wstring::npos) throw ProcessError(EINVAL);
        line = L"\"" + program + L"\"";
        for (const std::string& arg : spec.args) line += L" " + forBatch(win::toWide(arg));
        wchar_t system[MAX_PATH];
        const UINT n = GetSystemDirectoryW(system, MAX_PATH);
        application = std::wstring(system, n) + L"\\cmd.exe";
        line = L"cmd.exe /d /s /c \"" + line + L"\"";
    } else {
        for (const std::string& arg : spec.args)
            line += L" " + (spec.verbatimArgs ? win::toWide(arg) : quoted(win::toWide(arg)));
    }
    std::wstring env = environmentBlock(spec.extraEnv);

    std::unique_ptr<ChildProcess> child(new ChildProcess());
    win::Handle childIn, childOut, childErr;
    child->in_ = connect(spec.in, true, childIn);
    child->out_ = connect(spec.out, false, childOut);
    child->err_ = connect(spec.err, false, childErr);

    // Only the three standard handles are inherited, nothing else of ours.
    HANDLE inherited[] = {childIn.get(), childOut.get(), childErr.get()};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    const bool listed = InitializeProcThreadAttributeList(list, 1, 0, &size) &&
                        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                  sizeof inherited, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = childIn.get();
    startup.StartupInfo.hStdOutput = childOut.get();
    startup.StartupInfo.hStdError = childErr.get();
    if (listed) startup.lpAttributeList = list;

    auto exit = std::make_shared<Exit>();
    auto handles = std::make_shared<ChildHandles>();
    exit->system = handles;
    handles->job.reset(CreateJobObjectW(nullptr, nullptr));
    if (!handles->job) throw ProcessError(win::lastErrno());
    PROCESS_INFORMATION info{};
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED | CREATE_NO_WINDOW |
                        (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, flags, env.data(),
                                        nullptr, &startup.StartupInfo, &info);
    const DWORD error = GetLastError();
    if (listed) DeleteProcThreadAttributeList(list);
    if (!started) throw ProcessError(win::errnoOf(error));
    handles->process.reset(info.hProcess);
    win::Handle thread(info.hThread);
    // In the job before it runs, so that everything it starts is in it too.
    if (!AssignProcessToJobObject(handles->job.get(), info.hProcess)) {
        const int err = win::lastErrno();
        TerminateProcess(info.hProcess, kTerminatedCode);
        throw ProcessError(err);
    }
    ResumeThread(thread.get());
    child->pid_ = static_cast<int>(info.dwProcessId);
    child->exit_ = exit;
    watchExit(exit);
    return child;
}

void ChildProcess::terminate() {
    std::lock_guard lock(exit_->mutex);
    if (!exit_->done) TerminateJobObject(handlesOf(*exit_).job.get(), kTerminatedCode);
}

}  // namespace ts
