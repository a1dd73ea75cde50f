#pragma once

#include "data/prompt.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velorina {

class DataStore;
class Form;

// The church panel of the login screen (FrameCad): a quick way to register the church
// before anything else. Its fields have no input behaviours; whatever stands in them is
// stored.
class ChurchQuickRegistration {
  public:
    // Gives the panel's fields their opening texts.
    static void openFields(Form& form);

    struct Refusal {
        QString message;
        QString focus;  // the field to go back to, empty for none
    };
    // The checks made before the church is stored, in their order.
    static std::optional<Refusal> check(const Form& form);

    // Appends the church row. Throws DbError when it cannot be stored.
    static void store(DataStore& store, const Form& form, const QDate& today);

    // The stored texts: "IGREJA " + name and "PRESBITÉRIO " + presbytery, unless the typed
    // text already begins with that word; the synod followed by " SÍNODO", unless it
    // already names the word. The words are recognised whatever their case and accents
    // ("Igreja ...", "Presbiterio ..."); an empty presbytery or synod stays empty.
    static QString churchName(const QString& typed);
    static QString presbytery(const QString& typed);
    static QString synod(const QString& typed);

    // True when a field of the panel holds something other than its opening text.
    static bool anythingTyped(const Form& form);

    static QString successMessage() {
        return QStringLiteral("Cadastro de Igreja efetuado com sucesso");
    }
};

}  // namespace velorina
