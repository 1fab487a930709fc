#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTimer;
struct TMedidasJanela;

/// The notices' band under the grid, in the header's colours and font size: the data's time at its left, the
/// hold and when it ends at its right. An error or a warning takes the band's room after the time, on red or
/// yellow, while it lasts; a text longer than the band is cut at its words into parts that fit, shown one after
/// another. The layout keeps the band's room on every page, so a notice never covers a cell nor moves one.
class TFaixaAvisos : public QWidget
{
    Q_OBJECT
public:
    /// How long each part of a long notice stays before the next one.
    static constexpr int msPorParte = 4000;

    explicit TFaixaAvisos(QWidget* parent = nullptr);

    void aplicarJanela(const TMedidasJanela& medidas);
    /// "Atualizado às 14:32" ("" before the first good refresh).
    void definirAtualizacao(const QString& texto);
    /// The hold and when it ends ("" when not held).
    void definirPausa(const QString& texto);
    /// An error (or a warning, `aviso`) in place of the hold: from its first part, or (`continuar`, the same
    /// report once more) from the part on screen.
    void mostrarErro(const QString& texto, bool aviso, bool continuar = false);
    void esconderErro();
    bool exibindoErro() const { return !m_erroTexto.isEmpty(); }
    /// The whole notice shown (its parts joined), and the part on screen now.
    QString textoErro() const { return m_erroTexto; }
    QStringList partesErro() const { return m_partes; }
    int parteAtual() const { return m_parte; }
    /// The next part of a long notice (the band's timer calls it).
    void avancarParte();

    QLabel* atualizacao() const { return m_atualizacao; }
    QLabel* pausa() const { return m_pausa; }
    QLabel* erro() const { return m_erro; }

    /// `texto` cut at its words (and at its line breaks) into parts that each fit `largura` pixels of `fonte`,
    /// in order; a word wider than the band alone is elided. When more than one part is needed, each ends with
    /// " (i/n)" and still fits.
    static QStringList Partes(const QString& texto, const QFont& fonte, int largura);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void pintar();
    void partirErro();
    int larguraErro() const;

    QLabel* m_atualizacao = nullptr;
    QLabel* m_pausa = nullptr;
    QLabel* m_erro = nullptr;
    QTimer* m_tmParte = nullptr;
    QString m_erroTexto;
    bool m_aviso = false;
    QStringList m_partes;
    int m_parte = 0;
    int m_margemEsquerda = 8;
    int m_margemDireita = 16;
};
