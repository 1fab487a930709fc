#pragma once

#include "app/TTelaSetor.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTableView;
class TModeloPagina;

/// The face of the dashboard above the status bar: the dark blue header band `pnTopo` with the
/// sector, and the grid `grDados` with the page of that sector. The window shows it, and the
/// headless export renders it to pictures. It holds no state beyond what is on screen.
class TVisaoPagina : public QWidget
{
    Q_OBJECT
public:
    explicit TVisaoPagina(QWidget* parent = nullptr);

    /// Shows a screenful: header, rows, and the sole columns fitted to the whole page.
    void exibir(const TTelaSetor& tela);
    /// How many page rows fit on the grid as it is sized now (at least 1).
    int linhasPorTela() const;
    /// Old numbers: the band turns amber and says since when the data were not refreshed ("SEM DADOS"
    /// when no refresh ever succeeded: `ultimaAtualizacao` is then invalid).
    void definirDadosAntigos(bool antigos, const QDateTime& ultimaAtualizacao);
    bool dadosAntigos() const { return m_antigos; }

    QLabel* pnTopo() const { return m_pnTopo; }
    QTableView* grDados() const { return m_grDados; }
    TModeloPagina* modelo() const { return m_modelo; }

private:
    void pintarFaixa();

    QWidget* m_faixa = nullptr;
    QLabel* m_pnTopo = nullptr;
    QLabel* m_idade = nullptr;
    QTableView* m_grDados = nullptr;
    TModeloPagina* m_modelo = nullptr;
    bool m_antigos = false;
};
