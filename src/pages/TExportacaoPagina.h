#pragma once

#include "pages/TMovimentoResumo.h"
#include "pages/TPaginaSetor.h"
#include "pages/TResumoFabrica.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

/// Names and contents of the files a headless export writes for one sector page.
class TExportacaoPagina
{
public:
    /// "NN-SETOR": NN the sector's position from 01, padded with zeros to the width of the number of
    /// sectors exported (two digits at least), so that the names sort in the rotation's order; SETOR its
    /// code with every character other than a letter, a digit, '-' or '_' replaced by '_'.
    static QString NomeBase(int posicao, int quantidade, const QString& setor);
    static QString NomeCsv(int posicao, int quantidade, const QString& setor);
    /// "NN-SETOR.png" for the first screenful, "NN-SETOR-2.png" and so on for the next ones.
    static QString NomePng(int posicao, int quantidade, const QString& setor, int tela);
    /// The factory's summary: "00-RESUMO.csv", and "00-RESUMO.png", "00-RESUMO-2.png" and so on for its
    /// screenfuls. They sort before every sector's files, as the summary comes first in the rotation.
    static QString NomeCsvResumo();
    static QString NomePngResumo(int tela);
    /// Whether a file name is one the export writes ("NN-....csv" or "NN-....png", the summary's included).
    static bool NomeDaExportacao(const QString& nome);

    /// UTF-8, ';' between fields, '\n' after each line: the column titles, then one line per page row
    /// with the texts the grid shows. A field holding ';', '"' or a line break is quoted CSV-style.
    static QByteArray ConteudoCsv(const TPaginaSetor& pagina);
    /// The summary in the same conventions: the titles SETOR, ATRASADO, HOJE, A SEGUIR, TOTAL, then per
    /// sector its "code-description" (whole) and its pairs as the summary's screen shows them; then the
    /// change of its pairs in all since the shift began and since the same time of the previous working day
    /// (whole pairs, negative: fewer pending), each empty when the history has nothing to compare with.
    static QByteArray ConteudoCsvResumo(const TResumoFabrica& resumo, const TMovimentoResumo* movimento = nullptr);
    static inline const QString tituloVariacaoTurno = QStringLiteral("VARIAÇÃO DESDE O TURNO");
    static inline const QString tituloVariacaoDia = QStringLiteral("VARIAÇÃO DESDE O DIA ÚTIL ANTERIOR");

    /// The PNG text key that holds the refresh time of a picture's numbers (ISO 8601, local time).
    static inline const QString chaveAtualizacao = QStringLiteral("Atualizacao");
    /// A screenful's picture stamped with the time of the refresh its numbers come from, so that a picture
    /// left from an earlier export shows its age: written small in the right corner of the header band
    /// (`faixa`, in the picture's pixels), and as the picture's text `chaveAtualizacao`.
    static QImage CarimbarAtualizacao(QImage imagem, const QRect& faixa, const QDateTime& atualizadoEm);
};
