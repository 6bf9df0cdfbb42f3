// A stand-in for Bridgemate Pro Control (BMPro.exe) in the tests of starting
// it: it writes down what it was started with and ends.
//
// The file it writes is named by the environment variable
// BRIX_STANDIN_RECORD, which it inherits from the test. On Windows it writes
// its command line after the program's own name, as the shell passed it
// (ShellExecuteW joins the parameters into one line, which the real program
// reads itself); elsewhere one argument per line. UTF-8 either way. The file
// appears whole or not at all (written beside it, then renamed).
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
std::wstring widen(const char *s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
    std::wstring w(size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
    return w;
}

std::string narrow(const std::wstring &w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// The command line without the program's own name (quoted or not) and the
// blanks after it.
std::string parameters()
{
    const std::wstring line = GetCommandLineW();
    size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        i = line.find(L'"', 1);
        i = i == std::wstring::npos ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t')
            ++i;
    }
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t'))
        ++i;
    return narrow(line.substr(i)) + "\n";
}

bool replace(const std::string &from, const std::string &to)
{
    return MoveFileExW(widen(from.c_str()).c_str(), widen(to.c_str()).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

FILE *create(const std::string &path)
{
    return _wfopen(widen(path.c_str()).c_str(), L"wb");
}
#else
std::string parameters(int argc, char **argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    return text;
}

bool replace(const std::string &from, const std::string &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

FILE *create(const std::string &path)
{
    return std::fopen(path.c_str(), "wb");
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    wchar_t buffer[4096] = {};
    const DWORD n = GetEnvironmentVariableW(L"BRIX_STANDIN_RECORD", buffer, 4096);
    if (n == 0 || n >= 4096)
        return 2;
    const std::string record = narrow(std::wstring(buffer, n));
    const std::string text = parameters();
#else
    const char *named = std::getenv("BRIX_STANDIN_RECORD");
    if (!named || !*named)
        return 2;
    const std::string record = named;
    const std::string text = parameters(argc, argv);
#endif
    const std::string partial = record + ".part";
    FILE *f = create(partial);
    if (!f)
        return 3;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written || !replace(partial, record))
        return 4;
    return 0;
}
