#pragma once

#include <QString>
#include <QStringView>

namespace velorina {

// The fewest characters a new or changed password may have: an empty or short password
// protects nothing, since it is what opens the church's key.
constexpr int kShortestPassword = 8;

// Why a new password is refused, in the secretary's words ("A senha precisa ter pelo
// menos 8 caracteres."); empty when it is accepted. Characters are counted as a person
// counts them: an accented letter is one.
QString passwordRefusal(QStringView password);

}  // namespace velorina
