/*
 * Maps a window's name to the page of the manual that documents it, and lists every page the
 * manual holds. manualPageFor looks the name up in a fixed table of window names and pages,
 * matching whole names exactly and taking the first match. A name missing from the table falls
 * back to the preview page when it starts with "DR", and to the index otherwise. manualPages gives
 * the index, then each table page in table order, with duplicates kept, and then the pages reached
 * only by links.
 */
#include "app/manual_pages.h"

#include <utility>

namespace velorina {
namespace {

// Screen name, page.
const std::pair<const char16_t*, const char16_t*> kScreenPages[]{
    {u"UsrLogin", u"entrada.md"},
    {u"UsrPrincipal", u"menu.md"},
    {u"USRIgrejas", u"igreja.md"},
    {u"UsrCongregacoes", u"congregacoes.md"},
    {u"UsrCadMembros", u"membros.md"},
    {u"UsrCadPastores", u"pastores.md"},
    {u"UsrCadOficiais", u"oficiais.md"},
    {u"UsrCargosConselho", u"conselho.md"},
    {u"UsrJunta", u"junta.md"},
    {u"UsrAlterarSenha", u"senhas.md"},
    {u"UsrMovimentacao", u"movimentacao.md"},
    {u"UsrRelAniversarioSede", u"relatorios.md"},
    {u"UsrDados", u"estatisticas.md"},
    {u"UsrSociedades", u"sociedades.md"},
    {u"UsrRolMembros", u"rol-de-membros.md"},
    {u"UsrDadosMembro", u"dados-do-membro.md"},
    {u"UsrDocumentos", u"cartas.md"},
    {u"UsrCopiaSeguranca", u"copia-seguranca.md"},
    {u"UsrCarteirinhas", u"carteirinhas.md"},
    {u"uSRmENSAGEM", u"saida.md"},
    {u"UsrEscolaDominical", u"escola-dominical.md"},
    {u"UsrEscolaClasses", u"escola-dominical.md"},
    {u"UsrEscolaAlunos", u"escola-dominical.md"},
    {u"UsrComunicacao", u"comunicacao.md"},
    {u"UsrLivroAtas", u"livro-de-atas.md"},
};

}  // namespace

QString manualResourceFolder() {
    // The leading colon makes this a path in the Qt resource system rather than on disk.
    return QStringLiteral(":/manual");
}

QString manualIndexPage() {
    return QStringLiteral("index.md");
}

QString manualPageFor(const QString& windowName) {
    for (const auto& [screen, page] : kScreenPages) {
        // The comparison is exact and case-sensitive, so each table entry must match its window's
        // name exactly as written, letter case included.
        if (windowName == QStringView(screen)) {
            return QString::fromUtf16(page);
        }
    }
    // Report previews are named after their designers: DRNiver, DRMembros...
    if (windowName.startsWith(u"DR")) {
        return QStringLiteral("visualizacao.md");
    }
    return manualIndexPage();
}

QStringList manualPages() {
    // Several screens share a page, so the list can hold the same page more than once.
    QStringList pages{manualIndexPage()};
    for (const auto& [screen, page] : kScreenPages) {
        pages << QString::fromUtf16(page);
    }
    // Pages reached by links only: the church's key, and the server setup for the technician.
    pages << QStringLiteral("visualizacao.md") << QStringLiteral("chave-da-igreja.md")
          << QStringLiteral("servidor.md");
    return pages;
}

}  // namespace velorina
