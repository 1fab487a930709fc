/*
 * Builds the names and the contents of exported files and stamps their pictures, but writes
 * nothing to disk itself. A sector's CSV and pictures share one base name, so they sort together,
 * while the summary's names carry a fixed 00 prefix; one pattern recognises both. The CSV builders
 * format each row through the page model, join the fields and encode the whole text at the end.
 * The functions are static and keep no results between calls, so they need no particular order.
 */
#include "TExportacaoPagina.h"

#include "core/CampoCsv.h"
#include "pages/TAparencia.h"
#include "pages/TModeloPagina.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

QString TExportacaoPagina::NomeBase(int posicao, int quantidade, const QString& setor)
{
    QString codigo = setor;
    for (QChar& c : codigo) {
        // Letters include accented ones, which stay as they are. "A/1" and "A.1" both become
        // "A_1"; the position in front keeps their file names apart.
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    // The larger of the two numbers sets the width, so a position above the count still fits.
    // Position 7 of 120 with "A/1" gives "007-A_1"; position 7 of 9 gives "07-A_1".
    const int largura = std::max<int>(2, int(QString::number(std::max(quantidade, posicao)).size()));
    return QStringLiteral("%1-%2").arg(posicao, largura, 10, QLatin1Char('0')).arg(codigo);
}

QString TExportacaoPagina::NomeCsv(int posicao, int quantidade, const QString& setor)
{
    return NomeBase(posicao, quantidade, setor) + QStringLiteral(".csv");
}

QString TExportacaoPagina::NomePng(int posicao, int quantidade, const QString& setor, int tela)
{
    const QString sufixo = tela > 1 ? QStringLiteral("-%1").arg(tela) : QString();
    return NomeBase(posicao, quantidade, setor) + sufixo + QStringLiteral(".png");
}

QString TExportacaoPagina::NomeCsvResumo()
{
    return QStringLiteral("00-RESUMO.csv");
}

QString TExportacaoPagina::NomePngResumo(int tela)
{
    return tela > 1 ? QStringLiteral("00-RESUMO-%1.png").arg(tela) : QStringLiteral("00-RESUMO.png");
}

bool TExportacaoPagina::NomeDaExportacao(const QString& nome)
{
    // Compiled once, on the first call. Two or more digits cover the summary's 00 as well as the
    // wider numbering of 100 sectors or more; the extension must be in lower case.
    static const QRegularExpression padrao(QStringLiteral("^[0-9]{2,}-.*\\.(csv|png)$"));
    return padrao.match(nome).hasMatch();
}

QByteArray TExportacaoPagina::ConteudoCsv(const TPaginaSetor& pagina)
{
    // Titles and rows run over this same count, so each line has the same number of fields. A page
    // without rows gives the titles' line alone.
    const int colunas = TModeloPagina::colunasFixas + pagina.quantidadeSolados();
    QString texto;
    QStringList campos;
    for (int coluna = 0; coluna < colunas; ++coluna)
        campos.append(CampoCsv(TModeloPagina::Titulo(pagina, coluna)));
    texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (int linha = 0; linha < int(pagina.Linhas.size()); ++linha) {
        campos.clear();
        for (int coluna = 0; coluna < colunas; ++coluna)
            campos.append(CampoCsv(TModeloPagina::Texto(pagina, linha, coluna)));
        texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto.toUtf8();
}

QByteArray TExportacaoPagina::ConteudoCsvResumo(const TResumoFabrica& resumo, const TMovimentoResumo* movimento)
{
    const QStringList titulos { TResumoFabrica::tituloSetor, TResumoFabrica::tituloAtrasados,
        TResumoFabrica::tituloHoje, TResumoFabrica::tituloDepois, TResumoFabrica::tituloTotal, tituloVariacaoTurno,
        tituloVariacaoDia };
    QString texto = titulos.join(QLatin1Char(';')) + QLatin1Char('\n');
    // Never a 0 for a change that is not known: an empty field.
    const auto variacao = [](const TVariacao* v) {
        // Both a missing record and a record without a difference end up empty; a known difference
        // of zero is still formatted as a number.
        return v && v->Diferenca ? TModeloPagina::FormatarAgrupado(*v->Diferenca) : QString();
    };
    for (const TLinhaResumo& l : resumo.Setores) {
        // Without a movement, or without a line for this sector's code, the two change fields stay
        // empty but are still written, so the columns keep their places.
        const TMovimentoLinha* m = movimento ? movimento->linha(l.Codigo) : nullptr;
        // Just the sector's text goes through CampoCsv. Titles and formatted numbers are joined as
        // they come, so they must not contain ';'.
        const QStringList campos { CampoCsv(l.Setor), TModeloPagina::FormatarAgrupado(l.Atrasados),
            TModeloPagina::FormatarAgrupado(l.Hoje), TModeloPagina::FormatarAgrupado(l.Depois),
            TModeloPagina::FormatarAgrupado(l.total()), variacao(m ? &m->Turno : nullptr),
            variacao(m ? &m->DiaAnterior : nullptr) };
        texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto.toUtf8();
}

QImage TExportacaoPagina::CarimbarAtualizacao(QImage imagem, const QRect& faixa, const QDateTime& atualizadoEm)
{
    // With no valid time or no band the picture goes back unchanged, without the text key too.
    if (!atualizadoEm.isValid() || faixa.isEmpty())
        return imagem;
    imagem.setText(chaveAtualizacao, atualizadoEm.toString(Qt::ISODate));
    const QString texto
        = QStringLiteral("Atualizado em %1").arg(atualizadoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    QPainter pintor(&imagem);
    // Text and margins scale with the band: 120 pixels high gives a 20 pixel font, a side margin
    // of 10 and a top margin of 5. Below 54 pixels the font stays at 9.
    pintor.setFont(TAparencia::fonte(std::max(9, faixa.height() / 6)));
    pintor.setPen(Qt::white);
    const int margem = std::max(4, faixa.height() / 12);
    pintor.drawText(faixa.adjusted(margem, margem / 2, -margem, -margem), int(Qt::AlignRight | Qt::AlignTop), texto);
    return imagem;
}
