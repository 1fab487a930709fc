#include "TRotacaoSetores.h"

#include "engine/OrdemDosSetores.h"

#include <algorithm>

namespace {
bool soDigitos(const QString& texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

/// A numeric code without its leading zeros ("007" and "7" are the same sector's number).
QString semZerosAEsquerda(const QString& codigo)
{
    qsizetype i = 0;
    while (i + 1 < codigo.size() && codigo.at(i) == QLatin1Char('0'))
        ++i;
    return codigo.mid(i);
}
} // namespace

void TRotacaoSetores::Carregar(std::vector<TSetor> setores, TDataHora dataReferencia)
{
    m_setores = std::move(setores);
    m_dataReferencia = dataReferencia.semHora();
    esquecerPaginas();
    m_indice = -1;
    m_setorSumiu = false;
    if (m_naResumo || m_codigo.isEmpty() || m_setores.empty())
        return;
    for (int i = 0; i < int(m_setores.size()); ++i) {
        if (m_setores[size_t(i)].SETOR == m_codigo) {
            m_indice = i;
            return;
        }
    }
    // Gone: the rotation goes on where the sector would stand in the new order. Past the last sector the
    // cycle starts again, with the summary when it is on.
    const auto depois = std::find_if(
        m_setores.begin(), m_setores.end(), [this](const TSetor& s) { return OrdemDosSetores()(m_codigo, s.SETOR); });
    m_setorSumiu = true;
    if (depois == m_setores.end() && m_comResumo) {
        m_naResumo = true;
        m_codigo.clear();
        return;
    }
    m_indice = depois == m_setores.end() ? 0 : int(depois - m_setores.begin());
}

void TRotacaoSetores::Carregar(TResultadoDistribuicao resultado)
{
    Carregar(std::move(resultado.setores), resultado.DataServidor);
}

void TRotacaoSetores::definirResumo(bool ligado)
{
    if (ligado == m_comResumo)
        return;
    m_comResumo = ligado;
    if (!ligado && m_naResumo) {
        // The summary on screen is gone: the rotation goes on at the first sector.
        m_naResumo = false;
        m_indice = m_setores.empty() ? -1 : 0;
        m_setorSumiu = m_indice == 0;
    }
}

bool TRotacaoSetores::AcompanharDia(TDataHora hoje)
{
    if (hoje.vazia() || m_setores.empty() || !(m_dataReferencia < hoje.semHora()))
        return false;
    m_dataReferencia = hoje.semHora();
    esquecerPaginas();
    return true;
}

void TRotacaoSetores::esquecerPaginas()
{
    m_indicePagina = -1;
    m_pagina.reset();
    m_disposicao.reset();
    m_resumo.reset();
    m_disposicaoResumo.reset();
}

void TRotacaoSetores::prepararPagina(int indice, QSize area)
{
    if (m_indicePagina != indice || !m_pagina) {
        m_pagina.reset();
        m_disposicao.reset();
        m_construtor.MontarSetor(m_setores[size_t(indice)], m_dataReferencia);
        m_pagina = std::make_shared<const TPaginaSetor>(m_construtor.retirarPagina());
        m_indicePagina = indice;
    }
    if (!m_disposicao || m_areaDisposicao != area) {
        m_disposicao = std::make_shared<const TDisposicaoPagina>(DisporPagina(*m_pagina, area));
        m_areaDisposicao = area;
    }
}

std::shared_ptr<const TResumoFabrica> TRotacaoSetores::resumo()
{
    if (!m_resumo)
        m_resumo = std::make_shared<const TResumoFabrica>(TResumoFabrica::Montar(m_setores, m_dataReferencia));
    return m_resumo;
}

void TRotacaoSetores::prepararResumo(QSize area)
{
    resumo();
    if (!m_disposicaoResumo || m_areaResumo != area) {
        m_disposicaoResumo = std::make_shared<const TDisposicaoResumo>(DisporResumo(*m_resumo, area));
        m_areaResumo = area;
    }
}

int TRotacaoSetores::paginaAtual() const
{
    if (m_naResumo)
        return 0;
    return m_indice >= 0 ? paginaDoSetor(m_indice) : -1;
}

int TRotacaoSetores::telasDaPagina(int pagina, QSize area)
{
    if (ehResumo(pagina)) {
        prepararResumo(area);
        return m_disposicaoResumo->quantidadeTelas();
    }
    prepararPagina(pagina - paginaDoSetor(0), area);
    return m_disposicao->quantidadeTelas();
}

TTelaSetor TRotacaoSetores::mostrar(int pagina, int tela, QSize area)
{
    TTelaSetor t;
    // Laid out first: a build that fails leaves the place as it was.
    t.Telas = telasDaPagina(pagina, area);
    t.Tela = tela < 0 ? t.Telas : std::clamp(tela, 1, t.Telas);
    if (ehResumo(pagina)) {
        t.Setor = -1;
        t.Resumo = m_resumo;
        t.DisposicaoResumo = m_disposicaoResumo;
        m_naResumo = true;
        m_codigo.clear();
        m_indice = -1;
    } else {
        const int indice = pagina - paginaDoSetor(0);
        t.Setor = indice;
        t.Pagina = m_pagina;
        t.Disposicao = m_disposicao;
        m_naResumo = false;
        m_codigo = m_setores[size_t(indice)].SETOR;
        m_indice = indice;
    }
    m_tela = t.Tela;
    m_setorSumiu = false;
    return t;
}

std::optional<TTelaSetor> TRotacaoSetores::Avancar(QSize areaCliente)
{
    if (m_setores.empty())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    if (m_setorSumiu)
        return mostrar(atual, 1, areaCliente);
    if (m_tela < telasDaPagina(atual, areaCliente))
        return mostrar(atual, m_tela + 1, areaCliente);
    return mostrar((atual + 1) % quantidadePaginas(), 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::Recuar(QSize areaCliente)
{
    if (m_setores.empty())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    if (!m_setorSumiu && m_tela > 1)
        return mostrar(atual, m_tela - 1, areaCliente);
    const int n = quantidadePaginas();
    return mostrar((atual - 1 + n) % n, -1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::SetorSeguinte(QSize areaCliente)
{
    if (m_setores.empty())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    return mostrar(m_setorSumiu ? atual : (atual + 1) % quantidadePaginas(), 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::SetorAnterior(QSize areaCliente)
{
    if (m_setores.empty())
        return std::nullopt;
    const int atual = paginaAtual();
    if (atual < 0)
        return mostrar(0, 1, areaCliente);
    const int n = quantidadePaginas();
    return mostrar((atual - 1 + n) % n, 1, areaCliente);
}

std::optional<TTelaSetor> TRotacaoSetores::IrPara(const QString& codigo, QSize areaCliente)
{
    const QString procurado = codigo.trimmed();
    if (procurado.isEmpty())
        return std::nullopt;
    auto procurar = [this](auto&& igual) {
        const auto it = std::find_if(m_setores.begin(), m_setores.end(), igual);
        return it == m_setores.end() ? -1 : int(it - m_setores.begin());
    };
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
    if (m_setores.empty() || atual < 0)
        return std::nullopt;
    return mostrar(atual, m_setorSumiu ? 1 : m_tela, areaCliente);
}
