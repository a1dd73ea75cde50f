/*
 * Fills a database with a synthetic church register: one church, the congregations, a user, then
 * memberCount member rows, while fillChurches adds further church rows on its own. Every random
 * value comes from between, which draws from the generator's one random_ engine; pick, chance,
 * personName, phone and shortDate all go through it. So the number and order of calls decide every
 * later value, and moving or adding a draw changes the whole register a given seed produces. Each
 * fill runs inside a single BEGIN/COMMIT and reuses one prepared insert that is bound, stepped and
 * reset per row.
 */
#include "member_generator.h"

#include "data/brazilian_format.h"
#include "data/sqlite_connection.h"

#include <QDate>

namespace velorina {
namespace {

// Index 0 is January; fill reads kMonths.at(birthMonth - 1), so month 5 gives MAIO, matching the
// NumeroMes number stored beside it.
const QStringList kMonths{
    QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
    QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
    QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
    QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};

const QStringList kFemaleNames{
    QStringLiteral("MARIA"),   QStringLiteral("ANA"),       QStringLiteral("JOSEFA"),
    QStringLiteral("ANTÔNIA"), QStringLiteral("CONCEIÇÃO"), QStringLiteral("LÚCIA"),
    QStringLiteral("CÉLIA"),   QStringLiteral("FÁTIMA"),    QStringLiteral("SEBASTIANA"),
    QStringLiteral("JÚLIA"),   QStringLiteral("BEATRIZ"),   QStringLiteral("LETÍCIA"),
    QStringLiteral("ÂNGELA"),  QStringLiteral("INÊS"),      QStringLiteral("MÔNICA")};

const QStringList kMaleNames{
    QStringLiteral("JOSÉ"),      QStringLiteral("JOÃO"),   QStringLiteral("ANTÔNIO"),
    QStringLiteral("FRANCISCO"), QStringLiteral("CARLOS"), QStringLiteral("PAULO"),
    QStringLiteral("PEDRO"),     QStringLiteral("LUÍS"),   QStringLiteral("MÁRCIO"),
    QStringLiteral("SÉRGIO"),    QStringLiteral("FÁBIO"),  QStringLiteral("VINÍCIUS"),
    QStringLiteral("CAIO"),      QStringLiteral("TOMÉ"),   QStringLiteral("ESTÊVÃO")};

const QStringList kSurnames{
    QStringLiteral("DA SILVA"),  QStringLiteral("DOS SANTOS"), QStringLiteral("OLIVEIRA"),
    QStringLiteral("SOUZA"),     QStringLiteral("PEREIRA"),    QStringLiteral("CONCEIÇÃO"),
    QStringLiteral("GONÇALVES"), QStringLiteral("ARAÚJO"),     QStringLiteral("MAGALHÃES"),
    QStringLiteral("D'ÁVILA"),   QStringLiteral("BRANDÃO"),    QStringLiteral("FALCÃO"),
    QStringLiteral("ASSUNÇÃO"),  QStringLiteral("LIMA"),       QStringLiteral("ROMÃO")};

const QStringList kStreets{QStringLiteral("RUA DAS ACÁCIAS"), QStringLiteral("AV. SÃO JOÃO"),
                           QStringLiteral("RUA JOSÉ BONIFÁCIO"),
                           QStringLiteral("TRAVESSA DA CONCEIÇÃO"),
                           QStringLiteral("RUA DOM PEDRO II")};

const QStringList kDistricts{QStringLiteral("CENTRO"), QStringLiteral("JARDIM AMÉRICA"),
                             QStringLiteral("VILA SÃO JOSÉ"), QStringLiteral("BELA VISTA")};

const QStringList kTowns{QStringLiteral("SÃO PAULO"), QStringLiteral("GUARULHOS"),
                         QStringLiteral("SANTO ANDRÉ"), QStringLiteral("OSASCO")};

const QStringList kOccupations{QStringLiteral("PROFESSORA"), QStringLiteral("COMERCIÁRIO"),
                               QStringLiteral("APOSENTADO"), QStringLiteral("ESTUDANTE"),
                               QStringLiteral("MECÂNICO"),   QStringLiteral("DO LAR")};

const QStringList kCongregations{
    QStringLiteral("CONGREGAÇÃO ESPERANÇA"), QStringLiteral("CONGREGAÇÃO BETÂNIA"),
    QStringLiteral("CONGREGAÇÃO SÃO JOÃO"), QStringLiteral("CONGREGAÇÃO JARDIM ÉDEN")};

// The letter code of a day of the month, which sorts days correctly as text.
QString dayCode(int day) {
    // Holds 31 codes, so day must be 1 to 31, or at() goes out of range. After V comes X. From the
    // 26th the codes gain a second letter, so day 26 is index 25, "ZA", and day 31 is "ZF".
    static const QStringList codes{
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("C"),  QStringLiteral("D"),
        QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("G"),  QStringLiteral("H"),
        QStringLiteral("I"),  QStringLiteral("J"),  QStringLiteral("K"),  QStringLiteral("L"),
        QStringLiteral("M"),  QStringLiteral("N"),  QStringLiteral("O"),  QStringLiteral("P"),
        QStringLiteral("Q"),  QStringLiteral("R"),  QStringLiteral("S"),  QStringLiteral("T"),
        QStringLiteral("U"),  QStringLiteral("V"),  QStringLiteral("X"),  QStringLiteral("Y"),
        QStringLiteral("Z"),  QStringLiteral("ZA"), QStringLiteral("ZB"), QStringLiteral("ZC"),
        QStringLiteral("ZD"), QStringLiteral("ZE"), QStringLiteral("ZF")};
    return codes.at(day - 1);
}

// Some standing columns take SIM/NÃO text and others take 1/0 (contagem, falecido, disciplina),
// hence both encoders.
QString yesNo(bool yes) {
    return yes ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}
QString oneZero(bool one) {
    return one ? QStringLiteral("1") : QStringLiteral("0");
}

// These 48 names must stay in the same order as the 48 values fill binds. Adding, removing or
// moving a column without the same change there shifts every later value into the wrong column.
const QStringList kMemberColumns{QStringLiteral("Membro"),
                                 QStringLiteral("Dia1"),
                                 QStringLiteral("Mes1"),
                                 QStringLiteral("Ano1"),
                                 QStringLiteral("nd"),
                                 QStringLiteral("NumeroMes"),
                                 QStringLiteral("Pai"),
                                 QStringLiteral("Mae"),
                                 QStringLiteral("Ecivil"),
                                 QStringLiteral("Conjuge"),
                                 QStringLiteral("Dia2"),
                                 QStringLiteral("Mes2"),
                                 QStringLiteral("Ano2"),
                                 QStringLiteral("nd2"),
                                 QStringLiteral("Sexo"),
                                 QStringLiteral("Rua"),
                                 QStringLiteral("bairro"),
                                 QStringLiteral("CIDADE"),
                                 QStringLiteral("Telefone"),
                                 QStringLiteral("Celular"),
                                 QStringLiteral("Email"),
                                 QStringLiteral("profissão"),
                                 QStringLiteral("alfabetizacao"),
                                 QStringLiteral("Nacionalidade"),
                                 QStringLiteral("Naturalidade"),
                                 QStringLiteral("Professo"),
                                 QStringLiteral("OndeCongrega"),
                                 QStringLiteral("dataCadastro"),
                                 QStringLiteral("registro"),
                                 QStringLiteral("AtaArrolamento"),
                                 QStringLiteral("Ativo"),
                                 QStringLiteral("Transferido"),
                                 QStringLiteral("excluido"),
                                 QStringLiteral("contagem"),
                                 QStringLiteral("falecido"),
                                 QStringLiteral("disciplina"),
                                 QStringLiteral("AtaDisciplina"),
                                 QStringLiteral("DataProfesso"),
                                 QStringLiteral("AtaProfesso"),
                                 QStringLiteral("DataTransferecia"),
                                 QStringLiteral("AtaTransferencia"),
                                 QStringLiteral("Destino"),
                                 QStringLiteral("DataExclusão"),
                                 QStringLiteral("AtaExclusão"),
                                 QStringLiteral("RolSeparado"),
                                 QStringLiteral("DataRol"),
                                 QStringLiteral("AtaRol"),
                                 QStringLiteral("Ano")};

// Builds one placeholder per column and quotes the table and each column through quoteIdentifier.
// For example, table T with columns a and b gives INSERT INTO "T" ("a","b") VALUES (?,?), with the
// quoting quoteIdentifier supplies.
QString insertInto(const QString& table, const QStringList& columns) {
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << quoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteIdentifier(table), names.join(u','), marks.join(u','));
}

}  // namespace

// Draws an index from 0 to size - 1 inclusive. The returned reference points into the list, which
// every caller here passes as a namespace-level constant that outlives the call.
const QString& MemberGenerator::pick(const QStringList& choices) {
    return choices.at(between(0, static_cast<int>(choices.size()) - 1));
}

// Draws 1 to 100, so percent 55 is true on 55 of 100 equally likely draws; 0 is never true and 100
// always is.
bool MemberGenerator::chance(int percent) {
    return between(1, 100) <= percent;
}

// Builds a fresh distribution per call, inclusive at both ends. Each call advances the shared
// random_, so results depend on every earlier draw.
int MemberGenerator::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// Makes three independent draws, so the two surnames can come out the same.
QString MemberGenerator::personName(bool female) {
    return pick(female ? kFemaleNames : kMaleNames) + u' ' + pick(kSurnames) + u' ' +
           pick(kSurnames);
}

// The area code is 11, 21 or 31. Mobile numbers get a leading 9 and a 6000–9999 prefix, landlines
// a 2000–5999 prefix, and the last part is zero-padded to four digits. For example, area 21 with
// draws 7345 and 42 gives "(21)97345-0042".
QString MemberGenerator::phone(bool mobile) {
    const int area = 11 + 10 * between(0, 2);  // 11, 21 or 31
    return mobile ? QStringLiteral("(%1)9%2-%3")
                        .arg(area)
                        .arg(between(6000, 9999))
                        .arg(between(0, 9999), 4, 10, QLatin1Char('0'))
                  : QStringLiteral("(%1)%2-%3")
                        .arg(area)
                        .arg(between(2000, 5999))
                        .arg(between(0, 9999), 4, 10, QLatin1Char('0'));
}

// The day is capped at 28 so any year and month combination makes a valid QDate before it is
// formatted.
QString MemberGenerator::shortDate(int fromYear, int toYear) {
    return formatShortDate(QDate(between(fromYear, toYear), between(1, 12), between(1, 28)));
}

void MemberGenerator::fill(Connection& connection, int memberCount) {
    // The church, congregations, user, members and counter all go in one transaction, committed
    // once at the end.
    connection.execute(QStringLiteral("BEGIN"));
    connection.execute(
        QStringLiteral("INSERT INTO TbIgrejas (Igreja, Presbiterio, Sinodo, Nacional, cidade, uf) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("IGREJA PRESBITERIANA DE VILA SÃO JOSÉ"),
         QStringLiteral("PRESBITÉRIO PAULISTANO"), QStringLiteral("SÍNODO SÃO PAULO"),
         QStringLiteral("IGREJA PRESBITERIANA DO BRASIL"), QStringLiteral("SÃO PAULO"),
         QStringLiteral("SP")});
    // Each congregation gets a random town, a landline and a founding year from 1980 to 2020,
    // drawn in that order.
    for (const QString& congregation : kCongregations) {
        connection.execute(
            QStringLiteral("INSERT INTO TBCongregacoes (Congregacao, Igreja, Cidade, UF, Fone, "
                           "Ano) VALUES (?, ?, ?, ?, ?, ?)"),
            {congregation, QStringLiteral("IGREJA PRESBITERIANA DE VILA SÃO JOSÉ"), pick(kTowns),
             QStringLiteral("SP"), phone(false), QString::number(between(1980, 2020))});
    }
    // Stores the fixed userName so callers can look the user up later.
    connection.execute(QStringLiteral("INSERT INTO TBSenha (Usuario, senha) VALUES (?, ?)"),
                       {userName(), QStringLiteral("senha do banco de teste")});

    // One statement, prepared once, is bound, stepped and reset for every member instead of being
    // rebuilt each time.
    Statement insert =
        connection.prepare(insertInto(QStringLiteral("TBMembros"), kMemberColumns));
    for (int member = 1; member <= memberCount; ++member) {
        const bool female = chance(55);
        const bool married = chance(45);
        const bool professes = chance(70);
        const bool deceased = chance(3);
        // The standings form a chain: a member is transferred only if not deceased, excluded only
        // if neither, and separate only if none of the three. At most one of the four is ever
        // true, and active means none is.
        const bool transferred = !deceased && chance(8);
        const bool excluded = !deceased && !transferred && chance(2);
        const bool separate = !deceased && !transferred && !excluded && chance(2);
        const bool active = !(deceased || transferred || excluded || separate);
        // Drawn 1 to 31 without regard to the month, the range dayCode accepts. The date is stored
        // split into text fields and never built into a QDate.
        const int birthDay = between(1, 31);
        const int birthMonth = between(1, 12);
        const int weddingDay = between(1, 31);
        const QString name = personName(female);
        // The elements of a braced list are evaluated left to right, so the draws happen in column
        // order. Conditional entries draw only when their flag holds, for example a spouse name
        // only for married members.
        insert.bind({
            name,
            QString::number(birthDay),
            kMonths.at(birthMonth - 1),
            QString::number(between(1930, 2020)),
            dayCode(birthDay),
            QString::number(birthMonth),
            personName(false),
            personName(true),
            married ? QStringLiteral("CASADO") : QStringLiteral("SOLTEIRO"),
            married ? personName(!female) : QString(),
            married ? QString::number(weddingDay) : QString(),
            married ? pick(kMonths) : QString(),
            married ? QString::number(between(1960, 2024)) : QString(),
            QString(),
            female ? QStringLiteral("F") : QStringLiteral("M"),
            pick(kStreets) + QStringLiteral(", ") + QString::number(between(1, 2500)),
            pick(kDistricts),
            pick(kTowns),
            chance(40) ? phone(false) : QString(),
            phone(true),
            chance(60) ? name.section(u' ', 0, 0).toLower() + QString::number(member) +
                             QStringLiteral("@exemplo.com.br")
                       : QString(),
            pick(kOccupations),
            chance(95) ? QStringLiteral("ALFABETIZADO") : QStringLiteral("NÃO ALFABETIZADO"),
            QStringLiteral("BRASILEIRA"),
            pick(kTowns),
            yesNo(professes),
            chance(60) ? QStringLiteral("SEDE") : pick(kCongregations),
            shortDate(1990, 2025),
            formatRollNumber(member),
            QString::number(between(1, 900)),
            yesNo(active),
            yesNo(transferred),
            yesNo(excluded),
            oneZero(active),
            oneZero(deceased),
            oneZero(chance(1)),
            QString(),
            professes ? shortDate(1970, 2025) : QString(),
            professes ? QString::number(between(1, 900)) : QString(),
            transferred ? shortDate(2000, 2025) : QString(),
            transferred ? QString::number(between(1, 900)) : QString(),
            transferred ? QStringLiteral("IGREJA PRESBITERIANA DE SANTO AMARO") : QString(),
            excluded ? shortDate(2000, 2025) : QString(),
            excluded ? QString::number(between(1, 900)) : QString(),
            yesNo(separate),
            separate ? shortDate(2000, 2025) : QString(),
            separate ? QString::number(between(1, 900)) : QString(),
            active ? QString() : QString::number(between(2000, 2025)),
        });
        // Each step writes one member; reset lets the same statement be bound again for the next
        // one.
        insert.step();
        insert.reset();
    }
    // Roll numbers were formatted from 1 to memberCount, so setting the counter in every
    // TBNumeracao row to memberCount makes it equal the highest number given.
    connection.execute(QStringLiteral("UPDATE TBNumeracao SET Numeracao = ?"),
                       {QString::number(memberCount)});
    connection.execute(QStringLiteral("COMMIT"));
}

// Runs in its own transaction and touches only TbIgrejas. Its 13 columns match the 13 values bound
// below, in order.
void MemberGenerator::fillChurches(Connection& connection, int churchCount) {
    connection.execute(QStringLiteral("BEGIN"));
    Statement insert = connection.prepare(
        insertInto(QStringLiteral("TbIgrejas"),
                   {QStringLiteral("Igreja"), QStringLiteral("Presbiterio"),
                    QStringLiteral("Sinodo"), QStringLiteral("Endereco"), QStringLiteral("num"),
                    QStringLiteral("bairro"), QStringLiteral("cidade"), QStringLiteral("uf"),
                    QStringLiteral("cep"), QStringLiteral("ddd"), QStringLiteral("foneigreja"),
                    QStringLiteral("fonecelular"), QStringLiteral("email")}));
    for (int church = 1; church <= churchCount; ++church) {
        insert.bind({
            QStringLiteral("IGREJA PRESBITERIANA ") + pick(kSurnames) + u' ' + pick(kMaleNames),
            QStringLiteral("PRESBITÉRIO ") + pick(kTowns),
            QStringLiteral("SÍNODO ") + pick(kTowns),
            pick(kStreets),
            QString::number(between(1, 2500)),
            pick(kDistricts),
            pick(kTowns),
            QStringLiteral("SP"),
            QStringLiteral("%1-%2")
                .arg(between(10000, 99999))
                .arg(between(0, 999), 3, 10, QLatin1Char('0')),
            QStringLiteral("11"),
            phone(false),
            phone(true),
            QStringLiteral("igreja%1@exemplo.com.br").arg(church),
        });
        insert.step();
        insert.reset();
    }
    connection.execute(QStringLiteral("COMMIT"));
}

}  // namespace velorina
