#pragma once

#include <QString>
#include <QStringList>
#include <vector>

/// What the dashboard may assume of a factory's database: the tables (or views) and the columns its
/// statements name, and of the consumption procedure only its name, its two inputs (any names, any
/// types) and its output PMPRIMA. Nothing else of a factory's schema is ours to rely on: not the
/// tables the procedure reads, nor types, widths or indexes. Every statement the program sends keeps
/// to this list, and --check walks it on the real database.
class TContratoBanco
{
public:
    TContratoBanco() = delete;

    struct TTabela
    {
        QString nome;
        QStringList colunas;
    };
    struct TProcedimento
    {
        QString nome;
        int entradas = 0;
        QStringList saidas;
    };
    /// A column whose text the pages cut to `largura` characters.
    struct TLargura
    {
        QString tabela;
        QString coluna;
        int largura = 0;
        QString oQue; ///< what the page shows of it, for the warning
    };

    static const std::vector<TTabela>& Tabelas();
    static const TProcedimento& Procedimento();
    static const std::vector<TLargura>& Larguras();

    /// The table's entry (names compared without case), or null.
    static const TTabela* Tabela(const QString& nome);
};
