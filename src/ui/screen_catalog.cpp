/*
 * Registers the program's screens with the session. Each call pairs a screen name with a lambda
 * that builds that screen's window for a given session and parent widget. The names are the
 * logic's screen names rather than the window classes: "UsrRelAniversarioSede" maps to
 * ReportConsoleWindow and "UsrRolMembros" to RolMembrosWindow. The lambdas do not run here; each
 * builds a new window only when it is called.
 */
#include "ui/screen_catalog.h"

#include "ui/carteirinhas_window.h"
#include "ui/comunicacao_window.h"
#include "ui/congregacoes_window.h"
#include "ui/copia_seguranca_window.h"
#include "ui/dados_membro_window.h"
#include "ui/dados_window.h"
#include "ui/documentos_window.h"
#include "ui/escola_dominical_windows.h"
#include "ui/exit_dialog.h"
#include "ui/igrejas_window.h"
#include "ui/livro_atas_window.h"
#include "ui/membros_window.h"
#include "ui/movimentacao_window.h"
#include "ui/oficiais_window.h"
#include "ui/pastores_window.h"
#include "ui/program_session.h"
#include "ui/report_console_window.h"
#include "ui/rol_membros_window.h"
#include "ui/sociedades_window.h"
#include "ui/users_window.h"
#include "ui/year_positions_windows.h"

namespace velorina {

// Each factory receives the session it is called with, not the one passed here, and returns a
// freshly allocated window.
void addRegisterScreens(ProgramSession& session) {
    // The exit dialog is registered like any other screen, under "uSRmENSAGEM".
    session.addScreen(QStringLiteral("uSRmENSAGEM"),
                      [](ProgramSession& s, QWidget* parent) { return new ExitDialog(s, parent); });
    // "UsrAlterarSenha" maps to UsersWindow, not to a window named after password changes.
    session.addScreen(QStringLiteral("UsrAlterarSenha"), [](ProgramSession& s, QWidget* parent) {
        return new UsersWindow(s, parent);
    });
    session.addScreen(QStringLiteral("USRIgrejas"), [](ProgramSession& s, QWidget* parent) {
        return new IgrejasWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCongregacoes"), [](ProgramSession& s, QWidget* parent) {
        return new CongregacoesWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCadMembros"), [](ProgramSession& s, QWidget* parent) {
        return new MembrosWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCadPastores"), [](ProgramSession& s, QWidget* parent) {
        return new PastoresWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCadOficiais"), [](ProgramSession& s, QWidget* parent) {
        return new OficiaisWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCargosConselho"), [](ProgramSession& s, QWidget* parent) {
        return new CargosConselhoWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrJunta"), [](ProgramSession& s, QWidget* parent) {
        return new JuntaWindow(s, parent);
    });
    // The report console is reached under its logic's name, "UsrRelAniversarioSede", not a name of
    // its own.
    session.addScreen(
        QStringLiteral("UsrRelAniversarioSede"),
        [](ProgramSession& s, QWidget* parent) { return new ReportConsoleWindow(s, parent); });
    session.addScreen(QStringLiteral("UsrMovimentacao"), [](ProgramSession& s, QWidget* parent) {
        return new MovimentacaoWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCopiaSeguranca"), [](ProgramSession& s, QWidget* parent) {
        return new CopiaSegurancaWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrDados"), [](ProgramSession& s, QWidget* parent) {
        return new DadosWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrSociedades"), [](ProgramSession& s, QWidget* parent) {
        return new SociedadesWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrRolMembros"), [](ProgramSession& s, QWidget* parent) {
        return new RolMembrosWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrDadosMembro"), [](ProgramSession& s, QWidget* parent) {
        return new DadosMembroWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrDocumentos"), [](ProgramSession& s, QWidget* parent) {
        return new DocumentosWindow(s, parent);
    });
    // The three Sunday school screens, "UsrEscolaDominical", "UsrEscolaClasses" and
    // "UsrEscolaAlunos", are separate entries, each with its own window class.
    session.addScreen(QStringLiteral("UsrEscolaDominical"), [](ProgramSession& s, QWidget* parent) {
        return new EscolaDominicalWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrEscolaClasses"), [](ProgramSession& s, QWidget* parent) {
        return new EscolaClassesWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrComunicacao"), [](ProgramSession& s, QWidget* parent) {
        return new ComunicacaoWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrCarteirinhas"), [](ProgramSession& s, QWidget* parent) {
        return new CarteirinhasWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrEscolaAlunos"), [](ProgramSession& s, QWidget* parent) {
        return new EscolaAlunosWindow(s, parent);
    });
    session.addScreen(QStringLiteral("UsrLivroAtas"), [](ProgramSession& s, QWidget* parent) {
        return new LivroAtasWindow(s, parent);
    });
}

}  // namespace velorina
