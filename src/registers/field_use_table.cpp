/*
 * Holds one fixed table that binds fields of the register screens, by screen name and field name,
 * to a FieldKind. It hands out the table whole or as one screen's rows. applyFieldRules walks a
 * screen's rows, giving phone and area-code fields their masked display and the case fields their
 * text rule. A screen with no rows gets an empty list, and no field of it gets a behaviour.
 */
#include "registers/field_use_table.h"

namespace velorina {

namespace {

using K = FieldKind;

// Rows are grouped by screen for reading, but lookups scan the whole array, so only the order
// within one screen reaches callers. The views point into string literals, which exist for the
// whole run of the program, so a FieldUse copied out of the table keeps valid text. The same field
// name can carry different kinds on different screens: txtcelular is ShortMobile on two screens
// and FullMobile on two others, and txttelefone is FullPhone where the short screens use txtfone.
constexpr FieldUse kFieldUses[] = {
    {u"USRIgrejas", u"txtddd", K::AreaCode},
    {u"USRIgrejas", u"txtfone", K::ShortPhone},
    {u"USRIgrejas", u"txtcelular", K::ShortMobile},
    {u"USRIgrejas", u"txtcep", K::PostalCode},
    {u"USRIgrejas", u"txtigreja", K::UpperCase},
    {u"USRIgrejas", u"txtcidade", K::UpperCase},
    {u"USRIgrejas", u"CBUF", K::UpperCase},

    {u"UsrCongregacoes", u"txtddd", K::AreaCode},
    {u"UsrCongregacoes", u"txtfone", K::ShortPhone},
    {u"UsrCongregacoes", u"txtcelular", K::ShortMobile},
    {u"UsrCongregacoes", u"txtcep", K::PostalCode},
    {u"UsrCongregacoes", u"txtCongregacao", K::UpperCase},
    {u"UsrCongregacoes", u"txtigreja", K::UpperCase},
    {u"UsrCongregacoes", u"txtcidade", K::UpperCase},
    {u"UsrCongregacoes", u"CBUF", K::UpperCase},

    {u"UsrCadPastores", u"txttelefone", K::FullPhone},
    {u"UsrCadPastores", u"txtcelular", K::FullMobile},
    {u"UsrCadPastores", u"CbMembro", K::UpperCase},
    {u"UsrCadPastores", u"CBCampo", K::UpperCase},
    {u"UsrCadPastores", u"CBMes1", K::UpperCase},
    {u"UsrCadPastores", u"Text2", K::UpperCase},
    {u"UsrCadPastores", u"txtrua", K::UpperCase},
    {u"UsrCadPastores", u"txtbairro", K::UpperCase},
    {u"UsrCadPastores", u"txtcidade", K::UpperCase},
    {u"UsrCadPastores", u"txtemail", K::UpperCase},
    {u"UsrCadPastores", u"txtpai", K::UpperCase},
    {u"UsrCadPastores", u"txtmae", K::UpperCase},
    {u"UsrCadPastores", u"txtNacionalidade", K::UpperCase},
    {u"UsrCadPastores", u"txtnaturalidade", K::LowerCase},

    {u"UsrCadMembros", u"txttelefone", K::FullPhone},
    {u"UsrCadMembros", u"txtcelular", K::FullMobile},
    {u"UsrCadMembros", u"CbMembro", K::UpperCase},
    {u"UsrCadMembros", u"CBMes1", K::UpperCase},
    {u"UsrCadMembros", u"CBMes2", K::UpperCase},
    {u"UsrCadMembros", u"txtpai", K::UpperCase},
    {u"UsrCadMembros", u"txtmae", K::UpperCase},
    {u"UsrCadMembros", u"Text2", K::UpperCase},
    {u"UsrCadMembros", u"txtconjuge", K::UpperCase},
    {u"UsrCadMembros", u"txtrua", K::UpperCase},
    {u"UsrCadMembros", u"txtbairro", K::UpperCase},
    {u"UsrCadMembros", u"txtcidade", K::UpperCase},
    {u"UsrCadMembros", u"txtprofissão", K::UpperCase},
    {u"UsrCadMembros", u"txtNacionalidade", K::UpperCase},
    {u"UsrCadMembros", u"txtnaturalidade", K::UpperCase},
    {u"UsrCadMembros", u"CBCongregacao", K::UpperCase},
    {u"UsrCadMembros", u"txtemail", K::LowerCase},

    {u"UsrCadOficiais", u"CbMembro", K::UpperCase},

    {u"UsrMovimentacao", u"CbMembroExclusão", K::UpperCase},
    {u"UsrMovimentacao", u"Text3", K::UpperCase},

    {u"UsrCargosConselho", u"CBPresidente", K::UpperCase},
    {u"UsrCargosConselho", u"CBVice", K::UpperCase},
    {u"UsrCargosConselho", u"CBSecretario", K::UpperCase},
    {u"UsrCargosConselho", u"CBTesoureiro", K::UpperCase},

    {u"UsrJunta", u"CBPresidente", K::UpperCase},
    {u"UsrJunta", u"CBSecretario", K::UpperCase},
    {u"UsrJunta", u"CBTesoureiro", K::UpperCase},

    {u"UsrLivroAtas", u"txtLocal", K::UpperCase},
    {u"UsrLivroAtas", u"CbPresidente", K::UpperCase},
    {u"UsrLivroAtas", u"CbSecretario", K::UpperCase},
    {u"UsrLivroAtas", u"CbPresente", K::UpperCase},

    {u"UsrEscolaClasses", u"txtClasse", K::UpperCase},
    {u"UsrEscolaClasses", u"txtFaixaEtaria", K::UpperCase},
    {u"UsrEscolaClasses", u"txtSala", K::UpperCase},
    {u"UsrEscolaClasses", u"txtRevista", K::UpperCase},
    {u"UsrEscolaClasses", u"CbProfessor", K::UpperCase},

    {u"UsrEscolaAlunos", u"CbMembro", K::UpperCase},
    {u"UsrEscolaAlunos", u"txtNome", K::UpperCase},
    {u"UsrEscolaAlunos", u"txtPais", K::UpperCase},
};

}  // namespace

// The array converts to a span of all its rows, covering every screen.
std::span<const FieldUse> fieldUseTable() {
    return kFieldUses;
}

// Scans the whole table on each call and copies out the rows whose screen matches.
QList<FieldUse> fieldUsesOf(QStringView screen) {
    QList<FieldUse> uses;
    for (const FieldUse& use : kFieldUses) {
        // The comparison is exact and case-sensitive, so a screen name must be spelled as in the
        // table, such as UsrCadMembros.
        if (use.screen == screen) {
            uses.append(use);
        }
    }
    return uses;
}

}  // namespace velorina
