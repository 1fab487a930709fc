#pragma once

#include "app/TPaginaSetor.h"

#include <QByteArray>
#include <QString>

/// Names and contents of the files a headless export writes for one sector page.
class TExportacaoPagina
{
public:
    /// "NN-SETOR": NN the sector's position from 01, SETOR its code with every character other than a
    /// letter, a digit, '-' or '_' replaced by '_'.
    static QString NomeBase(int posicao, const QString& setor);
    static QString NomeCsv(int posicao, const QString& setor);
    /// "NN-SETOR.png" for the first screenful, "NN-SETOR-2.png" and so on for the next ones.
    static QString NomePng(int posicao, const QString& setor, int tela);

    /// UTF-8, ';' between fields, '\n' after each line: the column titles, then one line per page row
    /// with the texts the grid shows. A field holding ';', '"' or a line break is quoted CSV-style.
    static QByteArray ConteudoCsv(const TPaginaSetor& pagina);
};
