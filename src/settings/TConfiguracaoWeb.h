#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TLeitorIni;

/// The `[WEB]` section of the settings file: whether the built-in web server runs, and where.
/// Off unless `PORTA` names a port; it listens on loopback unless `ENDERECO` opens it to a network,
/// so that exposing the dashboard is a choice written in the file.
struct TConfiguracaoWeb
{
    /// 0: no web server.
    quint16 PORTA = 0;
    /// The default comes from TTabelaConfiguracoes when the section is read.
    QString ENDERECO;
    /// Values that could not be used as they stand, each with what to do; the server stays off for them.
    QStringList Avisos;
    /// `[FROTA]`: the window instances the fleet page polls, each a name and the host:port of its web server.
    std::vector<std::pair<QString, QString>> FROTA;
    /// `[FROTA]` entries left out, each with what to do (the server runs without them).
    QStringList AvisosFrota;

    bool ligado() const { return PORTA != 0; }
    QHostAddress endereco() const { return QHostAddress(ENDERECO); }

    /// Reads the section from the settings file `arquivoIni` read into `ini`; a missing file or section
    /// leaves the server off.
    static TConfiguracaoWeb ler(const TLeitorIni& ini, const QString& arquivoIni);
};
