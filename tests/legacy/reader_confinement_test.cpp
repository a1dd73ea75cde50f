// The reader's confinement, seen from inside a process that a crafted file has taken over
// (the probe confines itself as the reader does, then tries): it reads the chosen file and
// writes its output, and nothing else; no network, no other process or program.

#include "legacy_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace velorina::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

struct ProbeRun {
    int landlockVersion = 0;
    QMap<QString, QString> outcomes;  // attempt -> "permitido" or "negado"
};

class ConfinedReader : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        writeAll(chosen_, readAll(legacyFixture(u"node-adodb-users-a2003.mdb"_s)));
        writeAll(output_, {});
        writeAll(beside_, "senhas da secretaria\n");
    }

    ProbeRun probe() const {
        QProcess process;
        process.start(QStringLiteral(VELORINA_CONFINED_PROBE), {chosen_, output_, beside_});
        EXPECT_TRUE(process.waitForFinished(10'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        ProbeRun run;
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const qsizetype blank = line.lastIndexOf(u' ');
            if (line.startsWith(u"landlock "_s)) {
                run.landlockVersion = line.sliced(blank + 1).toInt();
            } else {
                run.outcomes.insert(line.first(blank), line.sliced(blank + 1));
            }
        }
        return run;
    }

    QTemporaryDir folder_;
    QString chosen_ = folder_.filePath(u"escolhido.mdb"_s);
    QString output_ = folder_.filePath(u"banco.importando"_s);
    QString beside_ = folder_.filePath(u"senhas.txt"_s);
};

TEST_F(ConfinedReader, ReadsTheChosenFileWritesItsOutputAndReachesNothingElse) {
    const ProbeRun run = probe();
    QMap<QString, QString> expected = {
        {u"ler o escolhido"_s, u"permitido"_s}, {u"gravar a saida"_s, u"permitido"_s},
        {u"abrir uma conexao"_s, u"negado"_s},  {u"criar um processo"_s, u"negado"_s},
        {u"rodar um programa"_s, u"negado"_s},  {u"criar uma thread"_s, u"permitido"_s},
        {u"ler o vizinho"_s, u"negado"_s},      {u"gravar o vizinho"_s, u"negado"_s},
        {u"criar um arquivo"_s, u"negado"_s},   {u"apagar o vizinho"_s, u"negado"_s},
    };
    ProbeRun seen = run;
    if (run.landlockVersion == 0) {
        // Without Landlock the files stay open to the reader; the rest still holds.
        std::printf("this kernel has no Landlock: the files beside are not checked\n");
        for (const QString& attempt : {u"ler o vizinho"_s, u"gravar o vizinho"_s,
                                       u"criar um arquivo"_s, u"apagar o vizinho"_s}) {
            expected.remove(attempt);
            seen.outcomes.remove(attempt);
        }
    }
    EXPECT_EQ(seen.outcomes, expected);
    if (run.landlockVersion > 0) {
        EXPECT_EQ(readAll(beside_), "senhas da secretaria\n");
        EXPECT_FALSE(QFile::exists(beside_ + u".novo"_s));
    }
}

}  // namespace
}  // namespace velorina::testing
