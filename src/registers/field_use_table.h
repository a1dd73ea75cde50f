#pragma once

#include <QList>
#include <QStringView>
#include <span>

#include "registers/field_kind.h"

namespace velorina {

// One field of one screen with the input behaviour it uses.
struct FieldUse {
    QStringView screen;
    QStringView field;
    FieldKind kind;
};

// Every field of the register screens that has an input behaviour.
std::span<const FieldUse> fieldUseTable();

// The fields of one screen, in table order.
QList<FieldUse> fieldUsesOf(QStringView screen);

}  // namespace velorina
