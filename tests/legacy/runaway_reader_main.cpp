// A stand-in for the Access reader process that misbehaves as libmdb does on some damaged
// files, chosen by the name of the file it is given: it spins for ever, takes memory without
// end, crashes, ends without a result, or starts the database and then hangs.
#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        return 2;
    }
    const QByteArray source = argv[1];
    std::printf("[\"progress\",\"Tabela\",0,1]\n");
    std::fflush(stdout);
    if (source.contains("memoria")) {
        std::vector<char*> blocks;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(1 << 20));
            if (block == nullptr) {
                std::abort();
            }
            std::memset(block, 1, 1 << 20);
            blocks.push_back(block);
        }
    }
    if (source.contains("falha")) {
        std::raise(SIGSEGV);
    }
    if (source.contains("sai")) {
        std::fprintf(stderr, "Oops! didn't get a full page\n");
        return 1;
    }
    if (source.contains("comeca")) {
        QFile started(QFile::decodeName(argv[2]));
        if (started.open(QIODevice::WriteOnly)) {
            started.write("metade de um banco");
            started.flush();
        }
    }
    for (volatile unsigned long spin = 0;; ++spin) {
    }
}
