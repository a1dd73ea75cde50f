/*
 * Builds the two Sunday school register windows by passing RegisterWindow a logic object made from
 * the session's context and a table of field descriptions. Each RegisterField places one control
 * by row and pair column, and span widens it over more pairs. widget picks a caption, option,
 * combo, button or date control. choice gathers option buttons under one group name, panel puts
 * fields into a named frame, and birthDate marks a date picker. The tables are built afresh on
 * each call, and the windows add no members of their own.
 */
#include "ui/escola_dominical_windows.h"

#include "sundayschool/usr_escola_alunos.h"
#include "sundayschool/usr_escola_classes.h"
#include "ui/program_session.h"

namespace velorina {
namespace {

using W = RegisterWidget;

// Four rows make up the class register. Row 0 holds the class over two pairs, the age range and
// the room. Row 1 holds the quarter's magazine, then the Situação caption and OptAtiva, which both
// sit on pair 2, with OptEncerrada on pair 3; the two options share the choice group situacao. Row
// 2 holds the teacher combo with its add and remove buttons. Row 3 holds the teachers line across
// all four pairs.
std::vector<RegisterField> classFields() {
    return {
        {.caption = QStringLiteral("Classe:"),
         .name = QStringLiteral("txtClasse"),
         .row = 0,
         .pair = 0,
         .span = 2},
        {.caption = QStringLiteral("Faixa etária:"),
         .name = QStringLiteral("txtFaixaEtaria"),
         .row = 0,
         .pair = 2},
        {.caption = QStringLiteral("Sala:"),
         .name = QStringLiteral("txtSala"),
         .row = 0,
         .pair = 3},
        {.caption = QStringLiteral("Revista / assunto do trimestre:"),
         .name = QStringLiteral("txtRevista"),
         .row = 1,
         .pair = 0,
         .span = 2},
        {.caption = QStringLiteral("Situação:"),
         .name = QStringLiteral("LabelSituacao"),
         .row = 1,
         .pair = 2,
         .widget = W::Caption},
        {.caption = QStringLiteral("Ativa"),
         .name = QStringLiteral("OptAtiva"),
         .row = 1,
         .pair = 2,
         .widget = W::Option,
         .choice = QStringLiteral("situacao")},
        {.caption = QStringLiteral("Encerrada"),
         .name = QStringLiteral("OptEncerrada"),
         .row = 1,
         .pair = 3,
         .widget = W::Option,
         .choice = QStringLiteral("situacao")},
        {.caption = QStringLiteral("Professor:"),
         .name = QStringLiteral("CbProfessor"),
         .row = 2,
         .pair = 0,
         .span = 2,
         .widget = W::Combo},
        {.caption = QStringLiteral("Incluir professor"),
         .name = QStringLiteral("cmdIncluirProfessor"),
         .row = 2,
         .pair = 2,
         .widget = W::Button},
        {.caption = QStringLiteral("Tirar professor"),
         .name = QStringLiteral("cmdTirarProfessor"),
         .row = 2,
         .pair = 3,
         .widget = W::Button},
        {.caption = QStringLiteral("Professores:"),
         .name = QStringLiteral("txtProfessores"),
         .row = 3,
         .pair = 0,
         .span = 4},
    };
}

// The two tipo options come first. CbMembro sits in FrameMembro, while txtNome and DtpNascimento
// are both in FrameNaoMembro at row 2, pair 0. So within that panel they share a row and pair, and
// only the name spans three pairs. Parents and phone, the class combo with its enrolment or change
// date, and a history line over four pairs follow.
std::vector<RegisterField> studentFields() {
    return {
        {.caption = QStringLiteral("Aluno:"),
         .name = QStringLiteral("LabelTipo"),
         .row = 0,
         .pair = 0,
         .widget = W::Caption},
        {.caption = QStringLiteral("Membro da igreja"),
         .name = QStringLiteral("OptMembro"),
         .row = 0,
         .pair = 0,
         .widget = W::Option,
         .choice = QStringLiteral("tipo")},
        {.caption = QStringLiteral("Não membro"),
         .name = QStringLiteral("OptNaoMembro"),
         .row = 0,
         .pair = 1,
         .widget = W::Option,
         .choice = QStringLiteral("tipo")},
        // A member is chosen from the roll; someone who is not a member is typed in.
        {.caption = QStringLiteral("Membro:"),
         .name = QStringLiteral("CbMembro"),
         .row = 1,
         .pair = 0,
         .span = 3,
         .widget = W::Combo,
         .panel = QStringLiteral("FrameMembro")},
        {.caption = QStringLiteral("Nome:"),
         .name = QStringLiteral("txtNome"),
         .row = 2,
         .pair = 0,
         .span = 3,
         .panel = QStringLiteral("FrameNaoMembro")},
        {.caption = QStringLiteral("Nascimento:"),
         .name = QStringLiteral("DtpNascimento"),
         .row = 2,
         .pair = 0,
         .widget = W::Date,
         .panel = QStringLiteral("FrameNaoMembro"),
         .birthDate = true},
        {.caption = QStringLiteral("Pais:"),
         .name = QStringLiteral("txtPais"),
         .row = 3,
         .pair = 0,
         .span = 2},
        {.caption = QStringLiteral("Telefone:"),
         .name = QStringLiteral("txtFone"),
         .row = 3,
         .pair = 2},
        {.caption = QStringLiteral("Classe:"),
         .name = QStringLiteral("CbClasse"),
         .row = 4,
         .pair = 0,
         .span = 2,
         .widget = W::Combo},
        {.caption = QStringLiteral("Data da matrícula ou da mudança:"),
         .name = QStringLiteral("DtpMatricula"),
         .row = 4,
         .pair = 2,
         .widget = W::Date},
        {.caption = QStringLiteral("Histórico:"),
         .name = QStringLiteral("txtHistorico"),
         .row = 5,
         .pair = 0,
         .span = 4},
    };
}

}  // namespace

// Each window creates its own logic object from session.context() and hands it to RegisterWindow
// as a unique_ptr, together with its field table.
EscolaClassesWindow::EscolaClassesWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrEscolaClasses>(session.context()), classFields(), session,
                     parent) {}

EscolaAlunosWindow::EscolaAlunosWindow(ProgramSession& session, QWidget* parent)
    : RegisterWindow(std::make_unique<UsrEscolaAlunos>(session.context()), studentFields(), session,
                     parent) {}

}  // namespace velorina
