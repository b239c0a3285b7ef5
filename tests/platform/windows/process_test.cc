// Child processes on Windows, started for real: argument quoting, the
// environment, pipes both ways, exit codes, a missing program, and a cancel
// that ends the child's own children too.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process_drain.h"
#include "support/temp_dir.h"

namespace ts {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path helper() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path() / TESSARINDO_CHILD_HELPER;
}

ProcessSpec helperSpec(std::vector<std::string> args) {
    ProcessSpec spec;
    spec.program = helper().string();
    spec.args = std::move(args);
    spec.out = spec.err = Stdio::Pipe;
    return spec;
}

std::string outputOf(const ProcessSpec& spec) {
    auto child = ChildProcess::start(spec);
    ProcessDrain out(child->takeStdout());
    EXPECT_EQ(child->wait(), 0);
    return out.wait().bytes;
}

TEST(WindowsProcess, ArgumentsArriveExactlyAsGiven) {
    const std::vector<std::string> args = {"plain", "with space", "", "quote\"inside", "trailing\\", "back\\\\\"slash",
                                           "日本語の引数", "%PATH% & | < > ^"};
    std::string expected;
    for (const auto& a : args) expected += a + "\n";
    std::vector<std::string> all = {"args"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(outputOf(helperSpec(all)), expected);
}

TEST(WindowsProcess, ExtraEnvironmentIsSetOnTopOfOurs) {
    ProcessSpec spec = helperSpec({"env", "TESSARINDO_TEST_VALUE"});
    spec.extraEnv = {{"TESSARINDO_TEST_VALUE", "値 1"}};
    EXPECT_EQ(outputOf(spec), "値 1");
    EXPECT_EQ(outputOf(helperSpec({"env", "SystemRoot"})).empty(), false);
}

TEST(WindowsProcess, StdinIsPipedThroughAndExitCodesAndStderrArrive) {
    ProcessSpec spec = helperSpec({"echo"});
    spec.in = Stdio::Pipe;
    auto child = ChildProcess::start(spec);
    ProcessDrain out(child->takeStdout());
    PipeEnd in = child->takeStdin();
    std::string_view rest = "line one\nline two\n";
    while (!rest.empty()) {
        rest.remove_prefix(in.writeSome(rest));
        if (!rest.empty()) std::this_thread::sleep_for(10ms);
    }
    in.close();
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(out.wait().bytes, "line one\nline two\n");

    auto failing = ChildProcess::start(helperSpec({"exit", "3"}));
    ProcessDrain err(failing->takeStderr());
    EXPECT_EQ(failing->wait(), 3);
    EXPECT_EQ(err.wait().bytes, "bye\n");
}

TEST(WindowsProcess, AMissingProgramIsENOENTAndANulIsEINVAL) {
    const auto errnumOf = [](const ProcessSpec& spec) {
        try {
            ChildProcess::start(spec);
        } catch (const ProcessError& e) {
            return e.errnum();
        }
        return 0;
    };
    ProcessSpec bare;
    bare.program = "tessarindo-no-such-tool";
    bare.searchPath = true;
    EXPECT_EQ(errnumOf(bare), ENOENT);
    ProcessSpec path;
    path.program = (helper().parent_path() / "missing.exe").string();
    EXPECT_EQ(errnumOf(path), ENOENT);
    ProcessSpec nul = helperSpec({std::string("a\0b", 3)});
    EXPECT_EQ(errnumOf(nul), EINVAL);
}

TEST(WindowsProcess, TerminateEndsTheWholeTree) {
    test::TempDir dir;
    const fs::path pidFile = dir / "grandchild.pid";
    auto child = ChildProcess::start(helperSpec({"grandchild", pidFile.string()}));
    DWORD grandchild = 0;
    for (int i = 0; i < 500 && !grandchild; ++i) {
        std::ifstream(pidFile) >> grandchild;
        if (!grandchild) std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(grandchild, 0u);
    HANDLE g = OpenProcess(SYNCHRONIZE, FALSE, grandchild);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(child->waitFor(50ms), std::nullopt);

    child->terminate();
    EXPECT_EQ(child->wait(), 137);
    EXPECT_EQ(WaitForSingleObject(g, 10000), WAIT_OBJECT_0) << "the grandchild outlived the cancel";
    CloseHandle(g);
}

TEST(WindowsProcess, ABatchToolRunsThroughCmdWithItsArgumentsIntact) {
    test::TempDir dir;
    const fs::path tool = dir / "tool.cmd";
    std::ofstream(tool) << "@echo off\r\n\"" << helper().string() << "\" args %*\r\n";
    ProcessSpec spec;
    spec.program = tool.string();
    spec.args = {"one", "two words", "a&b", "(x|y)", "", "end\\"};
    spec.out = Stdio::Pipe;
    EXPECT_EQ(outputOf(spec), "one\ntwo words\na&b\n(x|y)\n\nend\\\n");

    // What cmd would expand or cut is refused rather than passed on changed.
    for (const char* refused : {"50%", "%PATH%", "say \"hi\"", "wow!", "two\nlines"}) {
        spec.args = {refused};
        try {
            ChildProcess::start(spec);
            ADD_FAILURE() << refused;
        } catch (const ProcessError& e) {
            EXPECT_EQ(e.errnum(), EINVAL) << refused;
        }
    }
}

}  // namespace
}  // namespace ts
