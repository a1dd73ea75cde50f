// "Álbum de membros": the active members of one congregation who authorised the use of their
// image, in the program's text order, each with photo, birthday and phone.
#include "cards/member_album.h"
#include "data/connection.h"
#include "data/data_store.h"
#include "picture_files.h"
#include "support/scripted_prompt.h"
#include "support/temporary_program_folder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velorina {
namespace {

// Members 1 to 3 belong in the album. Member 4's consent is empty, member 5 is not active and
// member 6 gathers in another congregation, so all three must be left out even though every member
// has a photo. The expected order puts "álvaro lima" before "ANA BEATRIZ" and "ÚRSULA NUNES" last,
// so case and accents do not decide the order.
TEST(MemberAlbum, OnlyConsentingActiveMembersOfTheCongregationInTextOrder) {
    testing::TemporaryProgramFolder folder;
    {
        std::unique_ptr<Connection> connection = folder.openDatabase();
        connection->beginUnit(UnitOfWork::Write);
        // Dia1 and NumeroMes become the birthday, e.g. 5 and 3 give "05/03". Ana has only a
        // Telefone and it is shown, Úrsula's Celular is shown, and Álvaro has neither, so his
        // phone is empty.
        connection->execute(QStringLiteral(
            "INSERT INTO TBMembros (Codigo, Membro, Dia1, NumeroMes, Mes1, Celular, Telefone, "
            "OndeCongrega, Ativo, falecido) VALUES "
            "(1, 'ÚRSULA NUNES', 5, 3, 'MARÇO', '81987654321', '', 'SEDE', 'SIM', '0'), "
            "(2, 'ANA BEATRIZ', 9, 11, 'NOVEMBRO', '', '8133334444', 'SEDE', 'SIM', '0'), "
            "(3, 'álvaro lima', 1, 1, 'JANEIRO', '', '', 'SEDE', 'SIM', '0'), "
            "(4, 'SEM CONSENTIMENTO', 2, 2, 'FEVEREIRO', '', '', 'SEDE', 'SIM', '0'), "
            "(5, 'TRANSFERIDO', 3, 3, 'MARÇO', '', '', 'SEDE', 'NÃO', '0'), "
            "(6, 'DA CONGREGAÇÃO', 4, 4, 'ABRIL', '', '', 'VILA NOVA', 'SIM', '0')"));
        const QString photo = QString::fromLatin1(
            testing::twoColourPicture(300, 400, Qt::gray, Qt::darkGray, "JPEG").toBase64());
        for (const char* row :
             {"1, 'SIM'", "2, 'SIM'", "3, 'SIM'", "4, ''", "5, 'SIM'", "6, 'SIM'"}) {
            connection->execute(QStringLiteral("INSERT INTO TBFotosMembros (CodigoMembro, "
                                               "Consentimento, Foto) VALUES (") +
                                    QString::fromLatin1(row) + QStringLiteral(", ?)"),
                                {photo});
        }
        // The rows are committed, and the connection closes at the end of this block, before
        // DataStore opens the same folder.
        connection->execute(QStringLiteral("COMMIT"));
    }
    testing::ScriptedPrompt prompt;
    DataStore store(folder.path(), DataStore::defaultPassword(), prompt);
    const std::vector<AlbumEntry> album = readAlbum(store, QStringLiteral("SEDE"));
    QStringList shown;
    for (const AlbumEntry& entry : album) {
        // Each entry becomes one line, with "|sem foto" appended when it has no photo. None is
        // expected here, because every member stored one.
        shown << entry.name + u'|' + entry.birthday + u'|' + entry.phone +
                     (entry.photoJpeg.isEmpty() ? QStringLiteral("|sem foto") : QString());
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("álvaro lima|01/01|"),
                                  QStringLiteral("ANA BEATRIZ|09/11|8133334444"),
                                  QStringLiteral("ÚRSULA NUNES|05/03|81987654321")}));

    QTemporaryDir output;
    const QString pdf = output.filePath(QStringLiteral("album.pdf"));
    ASSERT_TRUE(writeAlbumPdf(pdf, QStringLiteral("Álbum de membros — SEDE"), album));
    QProcess text;
    // pdftotext writes the PDF's text to standard output ("-"). The checks then look for the
    // title, the name order, the birthday label, and the absence of the member without consent.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Álbum de membros — SEDE")));
    EXPECT_LT(printed.indexOf(QStringLiteral("álvaro lima")),
              printed.indexOf(QStringLiteral("ÚRSULA NUNES")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Aniversário: 05/03")));
    EXPECT_FALSE(printed.contains(QStringLiteral("SEM CONSENTIMENTO")));
}

}  // namespace
}  // namespace velorina
