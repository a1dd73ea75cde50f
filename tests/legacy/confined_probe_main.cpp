// Stands in for a reader process that a crafted file has taken over: it confines itself as
// the reader does (arguments: the chosen file, the output, a file beside the chosen one),
// then tries what such a file would make it do. It prints the Landlock version, then one
// line per attempt: the attempt's name, "permitido" or "negado".
#include "data/legacy/reader_confinement.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool openFile(const char* path, int flags) {
    const int file = ::open(path, flags | O_CLOEXEC, 0600);
    if (file < 0) {
        return false;
    }
    ::close(file);
    return true;
}

bool startProcess() {
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return true;
}

bool runProgram() {
    char program[] = "/bin/true";
    char* const arguments[] = {program, nullptr};
    ::execv(program, arguments);
    return false;  // still here: it did not run
}

bool openConnection() {
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0) {
        return false;
    }
    ::close(connection);
    return true;
}

bool startThread() {
    bool ran = false;
    std::thread([&ran] { ran = true; }).join();
    return ran;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        return 2;
    }
    const QByteArray beside = argv[3];
    const QByteArray created = beside + ".novo";
    const velorina::ReaderConfinement confinement =
        velorina::confineReader(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]));
    std::printf("landlock %d\n", confinement.landlockVersion);
    const std::vector<std::pair<const char*, std::function<bool()>>> attempts = {
        {"ler o escolhido", [&] { return openFile(argv[1], O_RDONLY); }},
        {"gravar a saida", [&] { return openFile(argv[2], O_RDWR); }},
        {"ler o vizinho", [&] { return openFile(beside.constData(), O_RDONLY); }},
        {"gravar o vizinho", [&] { return openFile(beside.constData(), O_WRONLY); }},
        {"criar um arquivo", [&] { return openFile(created.constData(), O_WRONLY | O_CREAT); }},
        {"apagar o vizinho", [&] { return ::unlink(beside.constData()) == 0; }},
        {"abrir uma conexao", &openConnection},
        {"criar um processo", &startProcess},
        {"rodar um programa", &runProgram},
        {"criar uma thread", &startThread},
    };
    for (const auto& [name, attempt] : attempts) {
        std::printf("%s %s\n", name, attempt() ? "permitido" : "negado");
    }
    return 0;
}
