/*
 * Keeps message texts in TBTextos under "MENSAGEM: " plus the wording's name, with the subject on
 * the first line and the body after it, and fills their brace fields for one member. readWordings
 * starts from the built-in defaults and lets each non-blank stored text replace the default of the
 * same name. saveWording flattens the subject to one line so that the first newline still
 * separates it from the body. fillWording relies on nameAsWritten and firstName, which emailFor
 * also uses for the recipient's name.
 */
#include "communication/message_wording.h"

#include "data/brazilian_format.h"
#include "data/data_store.h"
#include "data/write_unit.h"

#include <map>

namespace velorina {
namespace {

const QString kPrefix = QStringLiteral("MENSAGEM: ");

MessageWording fromStored(const QString& name, const QString& text) {
    // Example: "Aviso\nLinha 1\nLinha 2" gives the subject "Aviso" and the body "Linha 1\nLinha
    // 2". A text with no newline is all subject, with an empty body. Only the subject is trimmed.
    const qsizetype newline = text.indexOf(u'\n');
    if (newline < 0) {
        return {name, text.trimmed(), QString()};
    }
    return {name, text.left(newline).trimmed(), text.mid(newline + 1)};
}

int yearsOnNext(const QDate& date, const QDate& today) {
    return ageOnNextBirthday(date, today);
}

}  // namespace

const std::vector<MessageWording>& defaultWordings() {
    static const std::vector<MessageWording> wordings{
        {kBirthdayWording, QStringLiteral("Feliz aniversário, {primeiro_nome}!"),
         QStringLiteral("Querido(a) {primeiro_nome},\n\n"
                        "A {igreja} se alegra com você pelo seu aniversário e dá graças a Deus "
                        "pela sua vida.\n\n"
                        "\"O Senhor te abençoe e te guarde.\" (Números 6.24)\n\n"
                        "Com carinho,\nsua igreja.")},
        {kNoticeWording, QStringLiteral("Aviso da {igreja}"),
         QStringLiteral("Prezado(a) {primeiro_nome},\n\n"
                        "Escreva aqui o aviso.\n\n"
                        "{igreja}, {data}.")},
    };
    return wordings;
}

std::vector<MessageWording> readWordings(DataStore& store) {
    std::map<QString, MessageWording> byName;
    // Defaults go in first, so wordings that were never stored still appear.
    for (const MessageWording& wording : defaultWordings()) {
        byName[wording.name] = wording;
    }
    store.AbreDB();
    try {
        store.openRecordSet(
            QStringLiteral("Select Documento, Texto from TBTextos where Documento like ? "
                           "order by Codigo"),
            CursorUse::List, {kPrefix + QStringLiteral("%")});
        // Rows come in Codigo order, so when two rows share a name, the later one wins in the map.
        for (RecordSet& rs = store.rs(); !rs.eof(); rs.moveNext()) {
            const QString name = rs.text(0).mid(kPrefix.size());
            // A stored text that is blank does not replace the default.
            if (!rs.text(1).trimmed().isEmpty()) {
                byName[name] = fromStored(name, rs.text(1));
            }
        }
    } catch (...) {
        store.abandonUnitOfWork();
        throw;
    }
    store.FechaDB();
    std::vector<MessageWording> wordings;
    // The result follows the map's QString order, so "ANIVERSÁRIO" comes before "AVISO".
    for (auto& [name, wording] : byName) {
        wordings.push_back(std::move(wording));
    }
    return wordings;
}

void saveWording(DataStore& store, const MessageWording& wording) {
    WriteUnit unit(store);
    store.openRecordSet(QStringLiteral("Select * from TBTextos where Documento = ?"),
                        CursorUse::Lookup, {kPrefix + wording.name});
    RecordSet& rs = store.rs();
    // A new row is added only when none has this name; otherwise the first row found is
    // overwritten.
    if (rs.eof()) {
        rs.addNew();
        rs.setField(QStringLiteral("Documento"), kPrefix + wording.name);
    }
    QString subject = wording.subject;
    // A newline left in the subject would push part of it into the body when it is read back.
    subject.replace(u'\n', u' ');
    rs.setField(QStringLiteral("Texto"), subject + QStringLiteral("\n") + wording.body);
    rs.update();
    unit.commit();
}

QString nameAsWritten(const QString& name) {
    static const QStringList small{QStringLiteral("da"),  QStringLiteral("de"),
                                   QStringLiteral("do"),  QStringLiteral("das"),
                                   QStringLiteral("dos"), QStringLiteral("e")};
    // Example: "  MARIA  DA SILVA" becomes "Maria da Silva". The first word is always capitalised,
    // so "DE SOUZA" becomes "De Souza".
    QStringList words = name.simplified().toLower().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i == 0 || !small.contains(words[i])) {
            // Only the first character of each word is raised. SkipEmptyParts ensures that every
            // word has one.
            words[i][0] = words[i][0].toUpper();
        }
    }
    return words.join(u' ');
}

QString firstName(const QString& name) {
    // A blank name gives an empty first name.
    return nameAsWritten(name).section(u' ', 0, 0);
}

QString fillWording(const QString& text, const Recipient& member, const WordingValues& values) {
    // The list is tried in order at each "{" and the first field that matches wins; each field's
    // value is worked out once, before scanning.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("{membro}"), nameAsWritten(member.name)},
        {QStringLiteral("{primeiro_nome}"), firstName(member.name)},
        {QStringLiteral("{idade}"),
         member.birth.isValid() && yearsOnNext(member.birth, values.today) > 0
             ? QString::number(yearsOnNext(member.birth, values.today))
             : QString()},
        {QStringLiteral("{aniversario}"),
         member.birth.isValid() ? member.birth.toString(QStringLiteral("dd/MM")) : QString()},
        {QStringLiteral("{anos_casamento}"),
         member.wedding.isValid() && yearsOnNext(member.wedding, values.today) > 0
             ? QString::number(yearsOnNext(member.wedding, values.today))
             : QString()},
        {QStringLiteral("{igreja}"), values.churchName},
        {QStringLiteral("{data}"), formatShortDate(values.today)},
    };
    // One pass from left to right, so that a value holding braces is never read as a field.
    QString result;
    qsizetype at = 0;
    while (at < text.size()) {
        bool matched = false;
        if (text.at(at) == u'{') {
            for (const auto& [field, value] : fields) {
                // Matching ignores case, so "{Igreja}" is filled too. An unknown "{x}" matches
                // nothing and is copied one character at a time.
                if (QStringView(text).mid(at).startsWith(field, Qt::CaseInsensitive)) {
                    result += value;
                    at += field.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            result += text.at(at++);
        }
    }
    return result;
}

QString optOutFooter(const QString& churchName, const QString& replyAddress) {
    return QStringLiteral(
               "\n\n--\nVocê recebe esta mensagem porque aceitou receber mensagens "
               "da %1. Para não receber mais, responda a este e-mail (%2) pedindo "
               "para sair da lista, ou fale com a secretaria da igreja.")
        .arg(churchName, replyAddress);
}

}  // namespace velorina
