/* A Windows stand-in for a Linux command-line tool, for the suite under
 * Wine: the tests call pdftotext, pdfinfo, pdffonts, pdftoppm and unzip by
 * name, which a Windows program finds only as NAME.exe on its PATH.
 * scripts/windows.sh builds this file once per tool name (NAME.exe) into a
 * folder it puts on Wine's PATH. It runs /usr/bin/NAME (Wine starts Linux
 * programs given by their Unix path) with the same arguments, Windows paths
 * among them turned into Unix paths, and hands back its exit status; the
 * standard handles pass through. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

typedef char *(CDECL *UnixFileNameFn)(const WCHAR *);

static int isWindowsPath(const wchar_t *arg)
{
    return ((arg[0] >= L'A' && arg[0] <= L'Z') || (arg[0] >= L'a' && arg[0] <= L'z')) &&
           arg[1] == L':' && (arg[2] == L'/' || arg[2] == L'\\');
}

/* Appends text to the command line, quoted the way Windows splits it. */
static void appendQuoted(char *line, size_t size, const char *text)
{
    size_t n = strlen(line);
    if (n + 1 < size)
        line[n++] = '"';
    for (const char *p = text; *p && n + 2 < size; ++p) {
        if (*p == '"' || *p == '\\')
            line[n++] = '\\';
        line[n++] = *p;
    }
    if (n + 2 < size) {
        line[n++] = '"';
        line[n++] = ' ';
    }
    line[n] = '\0';
}

int wmain(int argc, wchar_t **argv)
{
    static char line[32768];
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wchar_t *name = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
    wchar_t *dot = wcsrchr(name, L'.');
    if (dot)
        *dot = L'\0';

    UnixFileNameFn unixFileName = (UnixFileNameFn)(void *)GetProcAddress(
        GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!unixFileName) {
        fprintf(stderr, "%ls: runs only under Wine\n", name);
        return 127;
    }

    char utf8[4096];
    snprintf(utf8, sizeof utf8, "/usr/bin/%ls", name);
    appendQuoted(line, sizeof line, utf8);
    for (int i = 1; i < argc; ++i) {
        char *unixPath = isWindowsPath(argv[i]) ? unixFileName(argv[i]) : NULL;
        if (unixPath) {
            appendQuoted(line, sizeof line, unixPath);
            HeapFree(GetProcessHeap(), 0, unixPath);
        } else {
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8, sizeof utf8, NULL, NULL);
            appendQuoted(line, sizeof line, utf8);
        }
    }

    STARTUPINFOA start = {0};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &start, &process)) {
        fprintf(stderr, "%ls: cannot start /usr/bin/%ls (error %lu)\n", name, name,
                GetLastError());
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)status;
}
