#pragma once

#include "pages/TDisposicaoPagina.h"
#include "pages/TTelaSetor.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTableView;
class TCabecalhoGrade;
class TDelegadoCelula;
class TFaixaAvisos;
class TMarcaPausa;
class TModeloPagina;
class TVisaoResumo;

/// The face of the dashboard above the status bar: the dark blue header band `pnTopo` with the
/// sector, the grid `grDados` with a screenful of that sector's page, sized as the layout
/// (DisporPagina) decided, and under it the notices' band (TFaixaAvisos) whose room the layout keeps. The window shows
/// it, and the headless export renders it to pictures. It holds no state beyond what is on screen.
class TVisaoPagina : public QWidget
{
    Q_OBJECT
public:
    explicit TVisaoPagina(QWidget* parent = nullptr);

    /// Sizes the band for the window's frame (a resize, before the next screenful is laid out).
    void aplicarJanela(const TMedidasJanela& medidas);
    /// Shows a screenful: header, rows and columns, fonts and sizes of its layout; a screenful of the
    /// factory's summary (tela.resumo()) in place of the grid, under the header "RESUMO".
    void exibir(const TTelaSetor& tela);
    /// Nothing pending: the header "SETOR" and one line in place of the grid.
    void exibirVazio(const QString& mensagem);
    bool exibindoVazio() const;
    bool exibindoResumo() const;
    /// Old numbers: the band turns amber and says since when the data were not refreshed ("SEM DADOS"
    /// when no refresh ever succeeded: `ultimaAtualizacao` is then invalid).
    void definirDadosAntigos(bool antigos, const QDateTime& ultimaAtualizacao);
    bool dadosAntigos() const { return m_antigos; }
    /// A person holds the page: the band shows the hold mark at its right.
    void definirPausa(bool pausado);
    bool pausado() const { return m_pausado; }

    /// The header band, `pnTopo` in it.
    QWidget* faixa() const { return m_faixa; }
    QLabel* pnTopo() const { return m_pnTopo; }
    QLabel* mensagem() const { return m_mensagem; }
    /// The andon's words in the band (hidden while the sector shown is within its limit).
    QLabel* marcaAndon() const { return m_andon; }
    TMarcaPausa* marcaPausa() const { return m_marcaPausa; }
    TFaixaAvisos* avisos() const { return m_avisos; }
    QTableView* grDados() const { return m_grDados; }
    TModeloPagina* modelo() const { return m_modelo; }
    TVisaoResumo* resumo() const { return m_resumo; }
    TDelegadoCelula* delegado() const { return m_delegado; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void pintarFaixa();
    void escreverCabecalho();
    void exibirResumo(const TTelaSetor& tela);
    /// The andon's words of the screen shown: its sector's, or on the summary how many are over.
    void mostrarAndon(const TTelaSetor* tela);

    QWidget* m_faixa = nullptr;
    QLabel* m_pnTopo = nullptr;
    QLabel* m_idade = nullptr;
    QLabel* m_andon = nullptr;
    TMarcaPausa* m_marcaPausa = nullptr;
    QLabel* m_mensagem = nullptr;
    QTableView* m_grDados = nullptr;
    TCabecalhoGrade* m_titulos = nullptr;
    TDelegadoCelula* m_delegado = nullptr;
    TModeloPagina* m_modelo = nullptr;
    TVisaoResumo* m_resumo = nullptr;
    TFaixaAvisos* m_avisos = nullptr;
    bool m_antigos = false;
    bool m_pausado = false;
    TMedidasJanela m_janela;
    /// The header of the screenful shown, written again whenever the band's room changes.
    QString m_codigo;
    QString m_descricao;
    bool m_cabecalhoResumo = false;
    int m_tela = 1;
    int m_telas = 1;
};
