#pragma once

#include "TGeradorBanco.h"
#include "firebird/TConexaoFb.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace Referencia {

/// The schema the reference's tests run on: VARQUELIN_TEST_ESQUEMA=outra gives the other factory's,
/// anything else ours.
TEsquemaGerado EsquemaDoTeste();

/// Statements written for our schema as rows of `esquema`, by the repository's own rules
/// (db/outra-fabrica.sed); one statement a line, none spanning lines.
QStringList Traduzir(TEsquemaGerado esquema, const QStringList& comandos);

/// A fresh database of `esquema` in the character set `conjunto`, with the schema's `ajustes` run once and
/// then the statements `comandos` (written for our schema, translated here), each through the program's
/// own layer in the database's default set. The file lives in a temporary folder that goes with the object.
class TBancoDaComparacao
{
public:
    TBancoDaComparacao(TEsquemaGerado esquema, const QString& conjunto, const QStringList& ajustes,
        const QStringList& comandos, const QStringList& scripts = {});

    TEsquemaGerado esquema() const { return m_esquema; }
    TConexaoFb& conexao() { return *m_conexao; }
    /// Empties the dashboard's tables and fills them with `comandos` (written for our schema).
    void preencher(const QStringList& comandos);

private:
    TEsquemaGerado m_esquema;
    QTemporaryDir m_pasta;
    QString m_arquivo;
    std::unique_ptr<TConexaoFb> m_conexao;
};

} // namespace Referencia
