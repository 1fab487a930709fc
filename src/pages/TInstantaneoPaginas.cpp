/*
 * Builds sector pages and the factory's summary on demand and keeps them, with their recent
 * layouts, as immutable shared objects. A request locks its entry, gets or builds the page, and
 * looks for a layout by area and cap height; if there is none, it lays the page out unlocked and
 * locks again to store it. A build that fails with TErro is remembered and thrown again. The
 * sectors and the date do not change after construction, so builds under different locks can read
 * them together.
 */
#include "TInstantaneoPaginas.h"

#include "pages/TConstrutorPagina.h"

#include <algorithm>

template<typename T> std::shared_ptr<const T> TInstantaneoPaginas::TDisposicoes<T>::achar(TChaveArea area) const
{
    for (const auto& [a, d] : porArea)
        if (a == area)
            return d;
    return nullptr;
}

template<typename T>
void TInstantaneoPaginas::TDisposicoes<T>::guardar(TChaveArea area, std::shared_ptr<const T> disposicao)
{
    // Drops the area stored first, not the one least recently used: a ninth area pushes out the
    // first. Callers still holding the dropped layout keep it alive through their own pointer.
    if (porArea.size() >= maximo)
        porArea.erase(porArea.begin());
    porArea.emplace_back(area, std::move(disposicao));
}

// m_setores must stay declared before m_entradas: the array is sized from the member already
// filled, one entry per sector. The entries hold a mutex and cannot be moved, hence a fixed array.
TInstantaneoPaginas::TInstantaneoPaginas(std::vector<TSetor> setores, TDataHora dataReferencia)
    : m_setores(std::move(setores))
    , m_dataReferencia(dataReferencia.semHora())
    , m_entradas(std::make_unique<TEntrada[]>(m_setores.size()))
{
}

// The caller must already hold this entry's lock, which is not recursive, so nothing here may call
// pagina() or disposicao() for the same sector.
std::shared_ptr<const TPaginaSetor> TInstantaneoPaginas::paginaTravada(TEntrada& entrada, int indice) const
{
    if (entrada.erro)
        throw *entrada.erro;
    if (!entrada.pagina) {
        try {
            TConstrutorPagina construtor;
            construtor.MontarSetor(m_setores[size_t(indice)], m_dataReferencia);
            entrada.pagina = std::make_shared<const TPaginaSetor>(construtor.retirarPagina());
        } catch (const TErro& e) {
            // Only a TErro is kept. Another exception leaves the entry empty, and the next request
            // tries the build again.
            entrada.erro = e;
            throw;
        }
    }
    return entrada.pagina;
}

std::shared_ptr<const TPaginaSetor> TInstantaneoPaginas::pagina(int indice) const
{
    // The index is not checked here: it must be from 0 to quantidade() - 1.
    TEntrada& entrada = m_entradas[size_t(indice)];
    const std::lock_guard trava(entrada.trava);
    return paginaTravada(entrada, indice);
}

std::shared_ptr<const TDisposicaoPagina> TInstantaneoPaginas::disposicao(
    int indice, QSize tamanho, double alturaMaiuscula) const
{
    const TChaveArea area { tamanho, alturaMaiuscula };
    TEntrada& entrada = m_entradas[size_t(indice)];
    std::shared_ptr<const TPaginaSetor> p;
    {
        const std::lock_guard trava(entrada.trava);
        // Throws the kept error before any layout is looked up. The local pointer is what the
        // layout reads once the lock is released.
        p = paginaTravada(entrada, indice);
        if (auto d = entrada.disposicoes.achar(area))
            return d;
    }
    // Laid out outside the lock: the window never waits for a browser's size.
    auto d = std::make_shared<const TDisposicaoPagina>(DisporPagina(*p, tamanho, alturaMaiuscula));
    const std::lock_guard trava(entrada.trava);
    // Two threads may have laid out the same area meanwhile. The later one discards its own and
    // returns the stored layout, so the same area never takes two of the places.
    if (auto outra = entrada.disposicoes.achar(area))
        return outra;
    entrada.disposicoes.guardar(area, d);
    return d;
}

bool TInstantaneoPaginas::pronta(int indice, QSize tamanho, double alturaMaiuscula) const
{
    const TChaveArea area { tamanho, alturaMaiuscula };
    TEntrada& entrada = m_entradas[size_t(indice)];
    const std::lock_guard trava(entrada.trava);
    // A known error counts as ready because showing it costs no build. The lock above may still
    // wait for a build in progress.
    return entrada.erro || (entrada.pagina && entrada.disposicoes.achar(area));
}

bool TInstantaneoPaginas::resumoPronto(QSize tamanho, double alturaMaiuscula) const
{
    const TChaveArea area { tamanho, alturaMaiuscula };
    const std::lock_guard trava(m_resumo->trava);
    return m_resumo->erro || (m_resumo->resumo && m_resumo->disposicoes.achar(area));
}

TTelaSetor TInstantaneoPaginas::tela(int indice, int tela, QSize area, double alturaMaiuscula) const
{
    TTelaSetor t;
    t.Setor = indice;
    t.Disposicao = disposicao(indice, area, alturaMaiuscula);
    // The layout call has already built the page, so this returns the same object the layout was
    // made from.
    t.Pagina = pagina(indice);
    t.Telas = t.Disposicao->quantidadeTelas();
    // With 3 screenfuls, 0 gives 1, 7 gives 3 and any negative number gives 3. The clamp needs at
    // least one screenful.
    t.Tela = tela < 0 ? t.Telas : std::clamp(tela, 1, t.Telas);
    return t;
}

// Follows paginaTravada's rules, with m_resumo's lock held by the caller. It reads the sectors
// directly and leaves the page entries untouched.
std::shared_ptr<const TResumoFabrica> TInstantaneoPaginas::resumoTravado() const
{
    if (m_resumo->erro)
        throw *m_resumo->erro;
    if (!m_resumo->resumo) {
        try {
            m_resumo->resumo
                = std::make_shared<const TResumoFabrica>(TResumoFabrica::Montar(m_setores, m_dataReferencia));
        } catch (const TErro& e) {
            m_resumo->erro = e;
            throw;
        }
    }
    return m_resumo->resumo;
}

std::shared_ptr<const TResumoFabrica> TInstantaneoPaginas::resumo() const
{
    const std::lock_guard trava(m_resumo->trava);
    return resumoTravado();
}

std::shared_ptr<const TDisposicaoResumo> TInstantaneoPaginas::disposicaoResumo(
    QSize tamanho, double alturaMaiuscula) const
{
    const TChaveArea area { tamanho, alturaMaiuscula };
    std::shared_ptr<const TResumoFabrica> r;
    {
        const std::lock_guard trava(m_resumo->trava);
        r = resumoTravado();
        if (auto d = m_resumo->disposicoes.achar(area))
            return d;
    }
    auto d = std::make_shared<const TDisposicaoResumo>(DisporResumo(*r, tamanho, alturaMaiuscula));
    const std::lock_guard trava(m_resumo->trava);
    if (auto outra = m_resumo->disposicoes.achar(area))
        return outra;
    m_resumo->disposicoes.guardar(area, d);
    return d;
}

TTelaSetor TInstantaneoPaginas::telaResumo(int tela, QSize area, double alturaMaiuscula) const
{
    TTelaSetor t;
    // -1 marks the summary, which has no sector index; the summary's own pointers are filled
    // instead of the page's.
    t.Setor = -1;
    t.DisposicaoResumo = disposicaoResumo(area, alturaMaiuscula);
    t.Resumo = resumo();
    t.Telas = t.DisposicaoResumo->quantidadeTelas();
    t.Tela = tela < 0 ? t.Telas : std::clamp(tela, 1, t.Telas);
    return t;
}
