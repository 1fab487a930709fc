#pragma once

#include "core/TResultado.h"
#include "engine/TResultadoDistribuicao.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <functional>
#include <vector>

/// What a follower needs of a result beside its sectors: when and how the source read it.
struct TLeituraResultado
{
    /// The source's snapshot number (it counts the snapshots of that run of the program).
    quint64 numero = 0;
    /// When the source loaded the numbers, on the wall clock (its "Atualizado às").
    QDateTime atualizadoEm;
    /// How long the source's refresh took, and its refresh interval (0: none), in milliseconds of its clock.
    qint64 duracaoMs = 0;
    qint64 intervaloMs = 0;
    /// How long before the answer left the source the numbers were loaded (an answer's header, not the body).
    qint64 idadeMs = 0;
};

/// The server date and the window of exit dates of the result on screen: what a source sends with its sectors.
struct TDatasResultado
{
    TDataHora DataServidor;
    TDataHora DataSaidaInicial;
    TDataHora DataSaidaFinal;
};

/// The whole result of a good refresh as another instance reads it (/api/resultado.json): JSON with the
/// sectors, their detail rows and soles, the dates, and when the numbers were read. Counts of pairs travel as
/// the exact decimal texts of TPares, never as JSON numbers (which readers take as doubles). Both directions
/// live here, so that the writer and the reader cannot drift apart; `versao` changes with any change a reader
/// of the previous one cannot take.
class TFormatoResultado
{
public:
    static constexpr int versao = 1;
    /// The header that carries TLeituraResultado::idadeMs, in milliseconds.
    static constexpr const char* cabecalhoIdade = "X-Varquelin-Idade-Ms";

    struct TLido
    {
        TResultadoDistribuicao resultado;
        TLeituraResultado leitura;
    };

    /// `leitura.idadeMs` is not written (it changes with every answer).
    static QByteArray codificar(
        const std::vector<TSetor>& setores, const TDatasResultado& datas, const TLeituraResultado& leitura);
    /// The same text handed to `escrever` in pieces of a few hundred kilobytes, in order: the whole is never
    /// held at once.
    static void codificar(const std::vector<TSetor>& setores, const TDatasResultado& datas,
        const TLeituraResultado& leitura, const std::function<void(QByteArrayView)>& escrever);
    /// The result of a body `codificar` wrote; a failure (texts in the screen's words) for anything else.
    /// Never throws.
    static TResultado<TLido> decodificar(const QByteArray& corpo);
};
