/*
 * Fills the dashboard's settings from an INI file in two passes. The first walks the table of
 * definitions and stores each value through the member pointer its row carries; the second goes
 * back over the same rows by kind, compares what was written with what was stored, and corrects
 * some of the stored values. Problems are collected as text, not thrown: one message for a file
 * that cannot be used, one for a source address that cannot be followed, and a list of warnings
 * for the rest. The second pass depends on the first having run. The date and time helpers then
 * work from the stored values.
 */
#include "TParametros.h"

#include "LerArquivoComum.h"
#include "TLeitorIni.h"
#include "TListaItens.h"
#include "TTabelaConfiguracoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
/// Only http://host or http://host:port, with nothing after but a '/': the source is another instance on the
/// factory's network, and its answers are read from fixed paths.
std::optional<QString> erroDaUrl(const QString& texto)
{
    // An empty address means no source is configured, which is not an error.
    if (texto.isEmpty())
        return std::nullopt;
    // Strict mode makes malformed text an invalid URL; the tolerant default would try to repair it
    // and let it through.
    const QUrl url(texto, QUrl::StrictMode);
    const QString exemplo = QStringLiteral("Escreva como http://192.168.0.10:8080 (a máquina e a porta de um "
                                           "varquelin --serve ou de uma janela com [WEB]).");
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme() != QLatin1String("http")
        && texto.contains(QLatin1String("://")))
        return QStringLiteral("usa %1://: só http:// é aceito. ").arg(url.scheme()) + exemplo;
    const bool soRaiz = url.path().isEmpty() || url.path() == QLatin1String("/");
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty() || !soRaiz || url.hasQuery()
        || url.hasFragment() || !url.userInfo().isEmpty() || url.port() == 0)
        return QStringLiteral("não é um endereço http://máquina:porta. ") + exemplo;
    return std::nullopt;
}
} // namespace

// The path is stored first because the messages of the later steps name it. When the file cannot
// be read, lerArquivo() returns an empty reader and the remaining steps still run, so every member
// gets a defined value; the caller learns of the failure from ErroDoArquivo().
TParametros::TParametros(const QString& arquivoIni)
    : m_arquivo(arquivoIni)
{
    const TLeitorIni ini = lerArquivo();
    for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas())
        ler(ini, d);
    WEB = TConfiguracaoWeb::ler(ini, m_arquivo);
    // This must come last: it judges the members already stored and limits some of them in place.
    verificar(ini);
}

// Converts one table row into its member. The row's kind selects both the conversion and the
// member type asked of std::get, so a row's kind and destination must agree: a mismatch is found
// only when the row is read, as an exception. Nearly all warnings are left to verificar(); only
// lists and decimals give theirs here, where the original text and the result are both at hand.
void TParametros::ler(const TLeitorIni& ini, const TDefinicaoConfiguracao& d)
{
    const QString secao = d.textoSecao();
    const QString chave = d.textoChave();
    switch (d.tipo) {
    case TTipoConfiguracao::Texto:
        this->*std::get<QString TParametros::*>(d.destino) = ini.lerTexto(secao, chave, d.textoPadrao());
        break;
    case TTipoConfiguracao::Lista:
        this->*std::get<QString TParametros::*>(d.destino) = lerLista(ini, secao, chave, d.textoPadrao());
        break;
    // These four kinds are read alike and stored without a range check. They part ways in
    // verificar(), which limits days and minutes but only warns about seconds.
    case TTipoConfiguracao::Inteiro:
    case TTipoConfiguracao::Segundos:
    case TTipoConfiguracao::Dias:
    case TTipoConfiguracao::Minutos:
        this->*std::get<int TParametros::*>(d.destino) = ini.lerInteiro(secao, chave, d.padraoInteiro());
        break;
    case TTipoConfiguracao::SimNao:
        // Only "S" or "s" turns the setting on. Any other text, such as "SIM", is stored as false
        // here and gets its warning in verificar().
        this->*std::get<bool TParametros::*>(d.destino)
            = ini.lerTexto(secao, chave, d.textoPadrao()).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive)
            == 0;
        break;
    case TTipoConfiguracao::Consulta: {
        const QString texto = ini.lerTexto(secao, chave, d.textoPadrao()).trimmed();
        // The word is accepted with and without its accent, in either case; anything else means
        // the standard statement.
        this->*std::get<bool TParametros::*>(d.destino)
            = texto.compare(QLatin1String("RAPIDA"), Qt::CaseInsensitive) == 0
            || texto.compare(QStringLiteral("RÁPIDA"), Qt::CaseInsensitive) == 0;
        break;
    }
    case TTipoConfiguracao::Contraste:
        this->*std::get<bool TParametros::*>(d.destino)
            = ini.lerTexto(secao, chave, d.textoPadrao()).trimmed().compare(QLatin1String("ALTO"), Qt::CaseInsensitive)
            == 0;
        break;
    case TTipoConfiguracao::Metros:
    case TTipoConfiguracao::Polegadas: {
        const double maximo = d.tipo == TTipoConfiguracao::Metros ? metrosMaximos : polegadasMaximas;
        const QString texto = ini.lerTexto(secao, chave, d.textoPadrao()).trimmed();
        const std::optional<double> valor = decimalDoTexto(texto);
        double& destino = this->*std::get<double TParametros::*>(d.destino);
        // Text that is no number becomes 0 and a number out of range moves to the nearer end. With
        // a limit of 100, "150" gives 100 and "-2" gives 0, both with a warning. An empty value
        // also gives 0, but silently. The exact comparison below is sound because clamp returns a
        // value within range unchanged.
        destino = valor ? std::clamp(*valor, 0.0, maximo) : 0;
        if (!texto.isEmpty() && (!valor || *valor != destino))
            m_avisos << QStringLiteral("%1=%2 em [%3] não é um número de 0 a %4: usando %5. Corrija o arquivo %6.")
                            .arg(chave, texto.left(40), secao)
                            .arg(maximo)
                            .arg(destino)
                            .arg(m_arquivo);
        break;
    }
    case TTipoConfiguracao::Horario:
        this->*std::get<std::optional<TFaixaHorario> TParametros::*>(d.destino)
            = TFaixaHorario::ler(ini.lerTexto(secao, chave, d.textoPadrao()).trimmed());
        break;
    case TTipoConfiguracao::Url:
        // Trimmed on storing, so that temFonte() and the address check both see blank text as
        // empty.
        this->*std::get<QString TParametros::*>(d.destino) = ini.lerTexto(secao, chave, d.textoPadrao()).trimmed();
        break;
    case TTipoConfiguracao::Limites:
        this->*std::get<TLimitesSetores TParametros::*>(d.destino) = TLimitesSetores::ler(ini);
        break;
    case TTipoConfiguracao::Endereco:
    case TTipoConfiguracao::Porta:
        // TConfiguracaoWeb reads its section as a whole: an address that cannot be used leaves the port unread.
        break;
    }
}

// Loads and parses the file, recording at most one error. A missing or unreadable file yields an
// empty reader; a file that was read but is not a proper settings file still yields its reader, so
// whatever could be parsed reaches the members alongside the error.
TLeitorIni TParametros::lerArquivo()
{
    const QString correcao = QStringLiteral("Corrija-o com seções [BANCO_DADOS] e [CONFIG] e linhas CHAVE=valor.");
    if (!QFileInfo::exists(m_arquivo)) {
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não existe.\n"
                                         "Crie-o, ou indique o arquivo certo com --config.")
                              .arg(m_arquivo);
        return {};
    }
    const TResultado<QByteArray> lido = LerArquivoComum(m_arquivo, TLeitorIni::tamanhoMaximoArquivo);
    if (!lido) {
        m_erroDoArquivo
            = QStringLiteral("O arquivo de configurações %1 não pode ser lido: %2.").arg(m_arquivo, lido.falha().texto);
        return {};
    }
    TLeitorIni ini(lido.valor());
    // A parsing defect takes precedence over missing sections. Either of the two sections is
    // enough to accept the file.
    if (!ini.defeito().isEmpty())
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não é um arquivo INI válido: %2.\n")
                              .arg(m_arquivo, ini.defeito())
            + correcao;
    else if (!ini.temSecao(QStringLiteral("BANCO_DADOS")) && !ini.temSecao(QStringLiteral("CONFIG")))
        m_erroDoArquivo = QStringLiteral("O arquivo de configurações %1 não é um arquivo INI válido: não tem a "
                                         "seção [BANCO_DADOS] nem a seção [CONFIG].\n")
                              .arg(m_arquivo)
            + correcao;
    return ini;
}

// Most checks read the raw text again, because the stored value no longer shows what was written:
// a false flag may come from "N", from an empty value or from a mistyped word. The order of the
// blocks below is the order of the warnings. Besides warning, this limits days and minutes and
// completes HORARIO with the holidays.
void TParametros::verificar(const TLeitorIni& ini)
{
    if (!ini.linhasIgnoradas().isEmpty()) {
        // At most three of the skipped lines are quoted; with five, the message shows three
        // followed by "...", while the count still says five.
        const QStringList exemplos = ini.linhasIgnoradas().mid(0, 3);
        m_avisos << QStringLiteral("O arquivo %1 tem %2 linha(s) que não são seção [NOME] nem CHAVE=valor e foram "
                                   "ignoradas: %3%4. Apague-as ou comece-as com ';'.")
                        .arg(m_arquivo)
                        .arg(ini.linhasIgnoradas().size())
                        .arg(exemplos.join(QStringLiteral(", ")),
                            ini.linhasIgnoradas().size() > exemplos.size() ? QStringLiteral(", ...") : QString());
    }
    if (!ini.repeticoes().isEmpty())
        m_avisos << QStringLiteral("O arquivo %1 repete o que só pode ser dito uma vez: %2. Apague as repetições.")
                        .arg(m_arquivo, ini.repeticoes().join(QStringLiteral("; ")));
    // Calls fazer for each table row of the given kinds, in table order, so a new row of an
    // existing kind is checked without a change here.
    const auto cada = [](std::initializer_list<TTipoConfiguracao> tipos, const auto& fazer) {
        for (const TDefinicaoConfiguracao& d : TTabelaConfiguracoes::linhas())
            if (std::find(tipos.begin(), tipos.end(), d.tipo) != tipos.end())
                fazer(d);
    };
    using T = TTipoConfiguracao;
    // Returns a reference, so that limitarDias() and limitarMinutos() write the limited number
    // straight into the member.
    const auto inteiro
        = [this](const TDefinicaoConfiguracao& d) -> int& { return this->*std::get<int TParametros::*>(d.destino); };
    // Text that is no number is reported first. The range checks that follow then look at the
    // default stored in its place, not at the text.
    cada({ T::Inteiro, T::Segundos, T::Dias }, [&](const TDefinicaoConfiguracao& d) { avisarNaoInteiro(ini, d); });
    cada({ T::Segundos }, [&](const TDefinicaoConfiguracao& d) { avisarSegundos(d); });
    cada({ T::Dias }, [&](const TDefinicaoConfiguracao& d) { limitarDias(d.chave, inteiro(d)); });
    cada({ T::Lista }, [&](const TDefinicaoConfiguracao& d) {
        const QString& lista = this->*std::get<QString TParametros::*>(d.destino);
        if (TListaItens::TemItensVaziosEntreItens(lista))
            m_avisos << QStringLiteral("%1=%2 tem itens vazios (vírgulas seguidas ou no fim), que foram ignorados. "
                                       "Corrija o arquivo %3.")
                            .arg(d.textoChave(), lista.left(80), m_arquivo);
    });
    cada({ T::Minutos }, [&](const TDefinicaoConfiguracao& d) {
        avisarNaoInteiro(ini, d);
        limitarMinutos(d.chave, inteiro(d), d.padraoInteiro());
    });
    cada({ T::SimNao }, [&](const TDefinicaoConfiguracao& d) {
        const QString texto = ini.lerTexto(d.textoSecao(), d.textoChave(), d.textoPadrao()).trimmed();
        // A warning needs all three conditions: the flag is off, something was written, and it is
        // not "N". "sim" is reported; "s", "n" and an empty value are not.
        if (!(this->*std::get<bool TParametros::*>(d.destino)) && !texto.isEmpty()
            && texto.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0)
            m_avisos << QStringLiteral("%1=%2 não é S nem N: usando N (sem página de resumo). Corrija o arquivo %3.")
                            .arg(d.textoChave(), texto.left(40), m_arquivo);
    });
    cada({ T::Horario }, [&](const TDefinicaoConfiguracao& d) {
        const QString texto = ini.lerTexto(d.textoSecao(), d.textoChave(), d.textoPadrao()).trimmed();
        const TFaixaHorario::TLido lido = TFaixaHorario::interpretar(texto);
        if (!lido.erro.isEmpty())
            m_avisos << QStringLiteral("%1 em [%2]: %3. A tela fica sempre ligada. Corrija o arquivo %4.")
                            .arg(d.textoChave(), d.textoSecao(), lido.erro, m_arquivo);
    });
    // INICIO_TURNO itself stays as written. inicioTurno() parses it again on each call and skips
    // it when it is no time, so the message can quote the hour that takes its place.
    if (!INICIO_TURNO.trimmed().isEmpty() && !LerHora(INICIO_TURNO))
        m_avisos << QStringLiteral("INICIO_TURNO=%1 não é uma hora como 06:00: o turno começa às %2. Corrija o "
                                   "arquivo %3.")
                        .arg(INICIO_TURNO.trimmed().left(40), inicioTurno().toString(QStringLiteral("HH:mm")),
                            m_arquivo);
    // The holidays belong to the hours: alone, they darken only their dates.
    const TFaixaHorario::TFeriadosLidos feriados = TFaixaHorario::interpretarFeriados(FERIADOS);
    for (const QString& erro : feriados.erros)
        m_avisos << QStringLiteral("FERIADOS em [CONFIG]: %1; essa data foi ignorada. Corrija o arquivo %2.")
                        .arg(erro, m_arquivo);
    if (!feriados.feriados.empty()) {
        // Holidays without hours need a range to belong to, so an always-on one is made. This
        // happens only when HORARIO was left empty: if it was written but could not be understood,
        // it stays unset, the holidays are not applied, and the screen remains always on, as the
        // warning above says.
        if (!HORARIO
            && ini.lerTexto(QStringLiteral("CONFIG"), QStringLiteral("HORARIO"), QString()).trimmed().isEmpty())
            HORARIO = TFaixaHorario::sempre();
        if (HORARIO)
            HORARIO->Feriados = feriados.feriados;
    }
    cada({ T::Consulta }, [&](const TDefinicaoConfiguracao& d) {
        const QString texto = ini.lerTexto(d.textoSecao(), d.textoChave(), d.textoPadrao()).trimmed();
        // As with the S/N keys, only a written word that is neither of the two accepted ones is
        // reported; both spellings of the default pass silently.
        if (!(this->*std::get<bool TParametros::*>(d.destino)) && !texto.isEmpty()
            && texto.compare(QLatin1String("PADRAO"), Qt::CaseInsensitive) != 0
            && texto.compare(QStringLiteral("PADRÃO"), Qt::CaseInsensitive) != 0)
            m_avisos << QStringLiteral("%1=%2 não é PADRAO nem RAPIDA: usando PADRAO (o comando das regras). "
                                       "Corrija o arquivo %3.")
                            .arg(d.textoChave(), texto.left(40), m_arquivo);
    });
    cada({ T::Contraste }, [&](const TDefinicaoConfiguracao& d) {
        const QString texto = ini.lerTexto(d.textoSecao(), d.textoChave(), d.textoPadrao()).trimmed();
        if (!(this->*std::get<bool TParametros::*>(d.destino)) && !texto.isEmpty()
            && texto.compare(QLatin1String("NORMAL"), Qt::CaseInsensitive) != 0)
            m_avisos << QStringLiteral("%1=%2 não é NORMAL nem ALTO: usando NORMAL (as cores das regras). "
                                       "Corrija o arquivo %3.")
                            .arg(d.textoChave(), texto.left(40), m_arquivo);
    });
    cada({ T::Limites }, [&](const TDefinicaoConfiguracao& d) {
        for (const TLimitesSetores::TInvalida& l :
            (this->*std::get<TLimitesSetores TParametros::*>(d.destino)).invalidas())
            m_avisos << QStringLiteral("%1=%2 em [%3] não é um número inteiro de pares, 0 ou mais: o setor fica sem "
                                       "esse limite. Corrija o arquivo %4.")
                            .arg(l.chave.left(40), l.valor.left(40), d.textoSecao(), m_arquivo);
    });
    // A bad address is kept apart from the warnings because there is no value to go on with.
    // FONTE_URL keeps its text, so temFonte() still answers true: check ErroFonte() before using
    // the address.
    cada({ T::Url }, [&](const TDefinicaoConfiguracao& d) {
        const QString& texto = this->*std::get<QString TParametros::*>(d.destino);
        if (const auto erro = erroDaUrl(texto))
            m_erroFonte = QStringLiteral("%1=%2 em [%3] %4 A tela não consulta o banco de dados nem a fonte até que "
                                         "o arquivo %5 seja corrigido.")
                              .arg(d.textoChave(), texto.left(80), d.textoSecao(), *erro, m_arquivo);
    });
}

void TParametros::avisarNaoInteiro(const TLeitorIni& ini, const TDefinicaoConfiguracao& d)
{
    // A value that is no number reads as the default.
    const auto texto = ini.ler(d.textoSecao(), d.textoChave());
    // The read above takes no default, so an absent key gives no text and no warning.
    if (texto && !TLeitorIni::inteiroDoTexto(*texto))
        m_avisos << QStringLiteral("%1=%2 em [%3] não é um número inteiro: usando %4. Corrija o arquivo %5.")
                        .arg(d.textoChave(), texto->left(40), d.textoSecao())
                        .arg(d.padraoInteiro())
                        .arg(m_arquivo);
}

// Only warns; the member keeps the number as written. The upper limit is 24 × 86,400 = 2,073,600
// seconds, which in milliseconds still fits a 32-bit int, while 25 days would not.
void TParametros::avisarSegundos(const TDefinicaoConfiguracao& d)
{
    const int valor = this->*std::get<int TParametros::*>(d.destino);
    if (valor < 0)
        m_avisos << QStringLiteral("%1=%2 é negativo: usando 0 (sem repetição). Use de 0 a %3 segundos no arquivo %4.")
                        .arg(d.textoChave())
                        .arg(valor)
                        .arg(segundosMaximos)
                        .arg(m_arquivo);
    else if (valor > segundosMaximos)
        m_avisos << QStringLiteral("%1=%2 passa de 24 dias: usando %3 segundos. Use de 0 a %3 segundos no arquivo %4.")
                        .arg(d.textoChave())
                        .arg(valor)
                        .arg(segundosMaximos)
                        .arg(m_arquivo);
}

// Reads the value uncut, so that this method, not the reader, decides where an overlong list ends.
QString TParametros::lerLista(const TLeitorIni& ini, const QString& secao, const QString& chave, const QString& padrao)
{
    const std::optional<QString> lista = ini.lerSemCorte(secao, chave);
    if (!lista)
        return padrao;
    if (lista->size() <= TLeitorIni::tamanhoMaximoValor)
        return *lista;
    // Cut where the value's limit falls, a code would be read as a shorter one ("0408" as "04", another
    // sector): the list ends at the last item that fits whole instead.
    const QString cortada = TListaItens::CortarNoFimDeItem(*lista, TLeitorIni::tamanhoMaximoValor);
    const QStringList lidos = TListaItens::Itens(cortada);
    const QStringList todos = TListaItens::Itens(*lista);
    const QString ultimo = lidos.isEmpty() ? QString() : lidos.last();
    const QString primeiroIgnorado = todos.value(lidos.size());
    // All nine texts go into a single arg() call, which fills the places in one pass, so a "%1"
    // inside a list item is not taken for a placeholder. That overload takes only strings, hence
    // the QString::number calls.
    m_avisos << QStringLiteral("%1 em [%2] tem %3 caracteres, mais que os %4 que um valor pode ter: a lista foi lida "
                               "até o item \"%5\" (%6 de %7 itens) e o resto, a partir de \"%8\", foi ignorado. "
                               "Encurte a lista no arquivo %9.")
                    .arg(chave, secao, QString::number(lista->size()), QString::number(TLeitorIni::tamanhoMaximoValor),
                        ultimo.left(40), QString::number(lidos.size()), QString::number(todos.size()),
                        primeiroIgnorado.left(40), m_arquivo);
    return cortada;
}

void TParametros::limitarDias(const char* chave, int& dias)
{
    // 400 becomes 366 and -3 becomes 0; a count already within range returns without a warning.
    const int limitado = std::clamp(dias, 0, diasMaximos);
    if (limitado == dias)
        return;
    m_avisos << QStringLiteral("%1=%2 está fora de 0 a %3 dias úteis: usando %4. Corrija o arquivo %5.")
                    .arg(QLatin1String(chave))
                    .arg(dias)
                    .arg(diasMaximos)
                    .arg(limitado)
                    .arg(m_arquivo);
    // Assigned only after the message is built, since the message quotes both the old number and
    // the new one.
    dias = limitado;
}

// The two ends are treated differently: 2000 minutes becomes the maximum, 1440, while -5 becomes
// the key's default, not 0, because 0 has a meaning of its own for these keys.
void TParametros::limitarMinutos(const char* chave, int& minutos, int padrao)
{
    // A negative value would be read as "never" by no one: the default is the safe reading.
    const int limitado = minutos < 0 ? padrao : std::min(minutos, minutosMaximos);
    if (limitado == minutos)
        return;
    m_avisos << QStringLiteral("%1=%2 está fora de 0 a %3 minutos: usando %4. Corrija o arquivo %5.")
                    .arg(QLatin1String(chave))
                    .arg(minutos)
                    .arg(minutosMaximos)
                    .arg(limitado)
                    .arg(m_arquivo);
    minutos = limitado;
}

std::optional<double> TParametros::decimalDoTexto(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = t.toDouble(&ok);
    if (!ok || !std::isfinite(valor) || t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    return valor;
}

// The folder is known only once the QCoreApplication object exists, so call this after creating
// it.
QString TParametros::arquivoPadrao()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Varquelin.ini");
}

// Being static, this sees no FERIADOS: a holiday on a weekday is not skipped on account of that
// setting.
TDataHora TParametros::SomarDiasUteis(int dias, bool avancar, TDataHora data)
{
    // The date comes back as it is, even when it falls on a weekend.
    if (dias <= 0)
        return data;
    // Any seven days in a row hold five business days: jump whole weeks, keep at least one step.
    const int semanas = (dias - 1) / 5;
    // For 10 days, semanas is (10 - 1) / 5 = 1: seven calendar days are jumped, five business days
    // are counted, and the loop walks the other five. Without the "- 1", 5 days from a Saturday
    // would jump to the next Saturday and end on a day off.
    data = data.somarDias(qint64(7) * semanas * (avancar ? 1 : -1));
    int contados = 5 * semanas;
    // One to five business days are left here, so the loop takes at most seven steps however large
    // dias is, and it always stops on a business day.
    while (contados < dias) {
        data = data.somarDias(avancar ? 1 : -1);
        if (data.diaUtil())
            ++contados;
    }
    return data;
}

// With a count of 0 the window starts on base itself, weekend or not; DataFinal() does the same at
// the other end.
TDataHora TParametros::DataInicial(TDataHora base) const
{
    return SomarDiasUteis(NUM_DIAS_ANTES_DATABASE, false, base);
}

TDataHora TParametros::DataFinal(TDataHora base) const
{
    return SomarDiasUteis(NUM_DIAS_APOS_DATABASE, true, base);
}

QString TParametros::caminhoHistorico() const
{
    const QString caminho = HISTORICO.trimmed();
    // Without this test an empty name would resolve to the settings folder itself.
    if (caminho.isEmpty())
        return {};
    // An absolute HISTORICO ignores the folder given here. A relative one follows the settings
    // file and not the working directory, so the program finds the same history wherever it is
    // started from.
    return QFileInfo(QFileInfo(m_arquivo).absolutePath(), caminho).absoluteFilePath();
}

std::optional<QTime> TParametros::LerHora(const QString& texto)
{
    const QString t = texto.trimmed();
    // H:MM or HH:MM, nothing else (no seconds, no "24:00": a shift starts within the day).
    static const QRegularExpression forma(QStringLiteral("^([01]?[0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern has already limited both numbers, so the conversions cannot fail and the time is
    // valid: "7:05" gives 07:05.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}

QTime TParametros::inicioTurno() const
{
    if (const auto hora = LerHora(INICIO_TURNO))
        return *hora;
    // Hours by weekday: the earliest start of the days they name (a Saturday's short shift starts no earlier).
    std::optional<QTime> inicio;
    // Days without hours are skipped. With weekdays from 07:00 and Saturday from 08:00, the result
    // is 07:00 on every day of the week.
    if (HORARIO)
        for (const auto& dia : HORARIO->Dias)
            if (dia && (!inicio || dia->Inicio < *inicio))
                inicio = dia->Inicio;
    // 06:00 applies when there is no HORARIO or none of its days has hours.
    return inicio ? *inicio : QTime(6, 0);
}
