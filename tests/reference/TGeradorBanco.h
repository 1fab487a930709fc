#pragma once

#include "TReferenciaPaginas.h"

#include <QStringList>

namespace Referencia {

/// A small random factory database: the INSERT statements that fill it (dates written as offsets
/// from the server's date, so that a seed replays on any day) and the settings of the refresh.
/// The two factories' schemas: ours (db/schema.sql) and the other factory's (db/outra-fabrica.sql), whose
/// codes are wider, whose quantities are DOUBLE PRECISION and whose planned exits carry a time of day.
enum class TEsquemaGerado
{
    Nosso,
    OutraFabrica
};

/// What the database a seed goes to can hold.
struct TDestinoGerado
{
    TEsquemaGerado esquema = TEsquemaGerado::Nosso;
    /// A UTF8 database: codes beyond U+FFFF and outside Windows-1252 can be stored.
    bool unicode = false;
};

struct TBancoGerado
{
    quint64 semente = 0;
    /// Changes to the schema the seed needs (wider codes, fractional quantities), to run once on a database
    /// of their own before any data; empty for the schema as it comes.
    QStringList ajustes;
    /// Written for our schema: the other factory's database gets them translated.
    QStringList comandos;
    TConfiguracao configuracao;
    QString tiposAmostra; ///< for the description only

    /// The seed, the settings and the statements, to replay a case by hand.
    QString descricao() const;
};

/// The database of `semente` for `destino`: the same seed gives the same statements. It mixes accented,
/// blank, space-padded and quote-bearing codes and texts (in UTF8 databases also characters beyond U+FFFF
/// and above U+E000), codes that share the characters a page shows where the columns are wide enough,
/// NULL in every column the statements read, negative, zero, huge and fractional quantities, programs in
/// several sectors and on several dates, products with several, one, no or only non-sole materials, list
/// settings with empty items, dates on the window's edges, on weekends and today, at times of day where
/// the column keeps them.
TBancoGerado GerarBanco(quint64 semente, const TDestinoGerado& destino = {});

/// Our schema's code columns widened to the other factory's widths (sectors 16, programs 12, products 20
/// characters, sector names 80), so that codes alike in what a page shows fit.
QStringList AjustesCodigosLargos();
/// Our schema's ordered quantities made NUMERIC(15,3).
QString AjusteQuantidadesFracionarias();

/// The statements that empty every table the dashboard reads.
QStringList ComandosEsvaziar(TEsquemaGerado esquema = TEsquemaGerado::Nosso);

} // namespace Referencia
