#pragma once

#include <QList>
#include <QStringView>
#include <span>

#include "registers/field_kind.h"

namespace velorina {

// One field of one screen with the input behaviour it uses and the field the focus moves on
// to once it is full (empty when it has none).
struct FieldUse {
    QStringView screen;
    QStringView field;
    FieldKind kind;
    QStringView nextField;
};

// Every field of the register screens that has an input behaviour.
std::span<const FieldUse> fieldUseTable();

// The fields of one screen, in table order.
QList<FieldUse> fieldUsesOf(QStringView screen);

}  // namespace velorina
