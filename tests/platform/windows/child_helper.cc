// A child for the process tests, doing one thing its first argument names:
//   echo            copies standard input to standard output
//   args A B ...    prints each argument on a line of its own
//   env NAME        prints the variable's value
//   exit N          exits with N, writing "bye" to standard error first
//   grandchild F    starts "sleep F" as a child of its own and sleeps
//   sleep F         writes its process id to file F and sleeps an hour
//   hex MS H...     writes each hex-encoded piece alone, MS milliseconds apart
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 64;
    // Bytes as written: no "\r\n" for "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::wstring what = argv[1];
    const auto utf8 = [](const wchar_t* w) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
        std::string s(n > 0 ? n - 1 : 0, '\0');
        WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
        return s;
    };
    if (what == L"echo") {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &n, nullptr) && n > 0) {
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buffer, n, &written, nullptr);
        }
        return 0;
    }
    if (what == L"args") {
        for (int i = 2; i < argc; ++i) std::printf("%s\n", utf8(argv[i]).c_str());
        return 0;
    }
    if (what == L"env" && argc == 3) {
        const wchar_t* value = _wgetenv(argv[2]);
        std::printf("%s", value ? utf8(value).c_str() : "(unset)");
        return 0;
    }
    if (what == L"exit" && argc == 3) {
        std::fprintf(stderr, "bye\n");
        return _wtoi(argv[2]);
    }
    if (what == L"grandchild" && argc == 3) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\" sleep \"" + argv[2] + L"\"";
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 65;
        Sleep(3600 * 1000);
        return 0;
    }
    if (what == L"hex" && argc >= 3) {
        for (int i = 3; i < argc; ++i) {
            if (i > 3) Sleep(_wtoi(argv[2]));
            std::string bytes;
            for (const wchar_t* h = argv[i]; h[0] && h[1]; h += 2)
                bytes += static_cast<char>(std::wcstol(std::wstring(h, 2).c_str(), nullptr, 16));
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        return 0;
    }
    if (what == L"sleep" && argc == 3) {
        std::ofstream(argv[2]) << GetCurrentProcessId();
        Sleep(3600 * 1000);
        return 0;
    }
    return 64;
}
