/*
 * Moves a display through the pages of a snapshot, the summary first when it is on and then the
 * sectors, each over one or more screens. The place is kept as m_naResumo or m_indice, the screen
 * m_tela and the sector's code, by which Carregar finds the place again in a new snapshot. The
 * navigation methods only work out a target; mostrar lays it out and then records it as the
 * current place. m_setorSumiu marks a place that was moved without being shown, so the next step
 * forward shows it instead of passing it.
 */
#include "TRotacaoSetores.h"

#include "engine/OrdemDosSetores.h"

#include <algorithm>
#include <utility>

namespace {
bool soDigitos(const QString& texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

/// A numeric code without its leading zeros ("007" and "7" are the same sector's number).
QString semZerosAEsquerda(const QString& codigo)
{
    // The last character is never dropped, so "000" becomes "0" and not an empty text.
    qsizetype i = 0;
    while (i + 1 < codigo.size() && codigo.at(i) == QLatin1Char('0'))
        ++i;
    return codigo.mid(i);
}
} // namespace

void TRotacaoSetores::Carregar(std::vector<TSetor> setores, TDataHora dataReferencia)
{
    Carregar(std::make_shared<const TInstantaneoPaginas>(std::move(setores), dataReferencia));
}

std::shared_ptr<const TInstantaneoPaginas> TRotacaoSetores::Carregar(std::shared_ptr<const TInstantaneoPaginas> paginas)
{
    // The caller gets the replaced snapshot and so controls how long that reference lives.
    std::shared_ptr<const TInstantaneoPaginas> anterior = std::exchange(m_paginas, std::move(paginas));
    m_indice = -1;
    m_setorSumiu = false;
    // The new snapshot is read at once, so it must not be null.
    const std::vector<TSetor>& novos = m_paginas->setores();
    // With an empty snapshot m_codigo is kept, so a later load can still find the sector.
    if (m_naResumo || m_codigo.isEmpty() || novos.empty())
        return anterior;
    for (int i = 0; i < int(novos.size()); ++i) {
        if (novos[size_t(i)].SETOR == m_codigo) {
            m_indice = i;
            return anterior;
        }
    }
    // Gone: the rotation goes on where the sector would stand in the new order. Past the last sector the
    // cycle starts again, with the summary when it is on.
    const auto depois = std::find_if(
        novos.begin(), novos.end(), [this](const TSetor& s) { return OrdemDosSetores()(m_codigo, s.SETOR); });
    // The search takes the first sector ordered after the lost code, which relies on the snapshot
    // being in that same order. If 3 vanishes from 1, 3, 5, the place becomes 5, and Avancar shows
    // its first screen.
    m_setorSumiu = true;
    if (depois == novos.end() && m_comResumo) {
        m_naResumo = true;
        m_codigo.clear();
        return anterior;
    }
    m_indice = depois == novos.end() ? 0 : int(depois - novos.begin());
    return anterior;
}

void TRotacaoSetores::Carregar(TResultadoDistribuicao resultado)
{
    Carregar(std::move(resultado.setores), resultado.DataServidor);
}

// Turning the summary on moves nothing: m_indice counts sectors, and only the page numbers derived
// from it shift.
void TRotacaoSetores::definirResumo(bool ligado)
{
    if (ligado == m_comResumo)
        return;
    m_comResumo = ligado;
    if (!ligado && m_naResumo) {
        // The summary on screen is gone: the rotation goes on at the first sector.
        m_naResumo = false;
        m_indice = vazia() ? -1 : 0;
        // Set only when there is a first sector, so that Avancar shows it rather than the second.
        m_setorSumiu = m_indice == 0;
    }
}

bool TRotacaoSetores::AcompanharDia(TDataHora hoje)
{
    // The base date only moves forward; a day equal to or before the snapshot's changes nothing.
    if (hoje.vazia() || vazia() || !(DataReferencia() < hoje.semHora()))
        return false;
    // The same sectors, their pages built again with the new base date.
    m_paginas = std::make_shared<const TInstantaneoPaginas>(m_paginas->setores(), hoje);
    // Sectors and their order are unchanged, so m_indice, m_codigo and m_tela keep their meaning.
    return true;
}

int TRotacaoSetores::paginaAtual() const
{
    // The summary is page 0 whenever it is the current place; -1 means there is no place yet.
    if (m_naResumo)
        return 0;
    return m_indice >= 0 ? paginaDoSetor(m_indice) : -1;
}

int TRotacaoSetores::telasDaPagina(int pagina, QSize area)
{
    if (ehResumo(pagina))
        return m_paginas->disposicaoResumo(area, m_alturaMaiuscula)->quantidadeTelas();
    // Subtracting the first sector's page number turns a page number into a sector index.
    return m_paginas->disposicao(pagina - paginaDoSetor(0), area, m_alturaMaiuscula)->quantidadeTelas();
}

TTelaSetor TRotacaoSetores::mostrar(int pagina, int tela, QSize area)
{
    // Laid out first: a build that fails leaves the place as it was.
    if (ehResumo(pagina)) {
        TTelaSetor t = m_paginas->telaResumo(tela, area, m_alturaMaiuscula);
        m_naResumo = true;
        m_codigo.clear();
        m_indice = -1;
        // The screen that was laid out is stored, not the one asked for, because Recuar passes -1.
        m_tela = t.Tela;
        m_setorSumiu = false;
        return t;
    }
    const int indice = pagina - paginaDoSetor(0);
    TTelaSetor t = m_paginas->tela(indice, tela, area, m_alturaMaiuscula);
    m_naResumo = false;
    m_codigo = m_paginas->setores()[size_t(indice)].SETOR;
    m_indice = indice;
    m_tela = t.Tela;
    m_setorSumiu = false;
    return t;
}

std::optional<TTelaSetor> TRotacaoSetores::Avancar(QSize areaCliente)
{
    if (vazia())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    if (m_setorSumiu)
        return mostrar(atual, 1, areaCliente);
    // Screens are counted for the area of this call, so if a resize leaves fewer than m_tela, the
    // step goes on to the next page.
    if (m_tela < telasDaPagina(atual, areaCliente))
        return mostrar(atual, m_tela + 1, areaCliente);
    // After the last page the remainder is 0, which starts the cycle again.
    return mostrar((atual + 1) % quantidadePaginas(), 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::Recuar(QSize areaCliente)
{
    if (vazia())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    // After a sector has vanished m_tela still belongs to it, so stepping back goes straight to
    // the page before.
    if (!m_setorSumiu && m_tela > 1)
        return mostrar(atual, m_tela - 1, areaCliente);
    const int n = quantidadePaginas();
    // Adding n keeps the remainder from going negative: from page 0 of 5, (0 - 1 + 5) % 5 is 4.
    return mostrar((atual - 1 + n) % n, -1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::SetorSeguinte(QSize areaCliente)
{
    if (vazia())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    // A place not yet shown counts as the next sector itself.
    return mostrar(m_setorSumiu ? atual : (atual + 1) % quantidadePaginas(), 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::SetorAnterior(QSize areaCliente)
{
    if (vazia())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    const int n = quantidadePaginas();
    // Opens the previous page at its first screen, whichever screen is showing now.
    return mostrar((atual - 1 + n) % n, 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::IrPara(const QString& codigo, QSize areaCliente)
{
    const QString procurado = codigo.trimmed();
    if (procurado.isEmpty())
        return std::nullopt;
    auto procurar = [this](auto&& igual) {
        const std::vector<TSetor>& setores = m_paginas->setores();
        const auto it = std::find_if(setores.begin(), setores.end(), igual);
        return it == setores.end() ? -1 : int(it - setores.begin());
    };
    // The passes go from strict to loose: the code itself, the displayed code, then the number
    // without leading zeros. So "7" reaches "007" only when no sector has or displays "7". Without
    // a match the place stays as it was.
    int indice = procurar([&](const TSetor& s) { return s.SETOR.trimmed() == procurado; });
    if (indice < 0)
        indice = procurar([&](const TSetor& s) { return s.codigoExibido().trimmed() == procurado; });
    if (indice < 0 && soDigitos(procurado))
        indice = procurar([&](const TSetor& s) {
            const QString c = s.SETOR.trimmed();
            return soDigitos(c) && semZerosAEsquerda(c) == semZerosAEsquerda(procurado);
        });
    if (indice < 0)
        return std::nullopt;
    return mostrar(paginaDoSetor(indice), 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::Atual(QSize areaCliente)
{
    const int atual = paginaAtual();
    if (vazia() || atual < 0)
        return std::nullopt;
    // Lays the current place out again for this area; after a vanished sector its old screen
    // number no longer applies, so screen 1 is used.
    return mostrar(atual, m_setorSumiu ? 1 : m_tela, areaCliente);
}
