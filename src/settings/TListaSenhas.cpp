#include "TListaSenhas.h"

#include "LerArquivoComum.h"
#include "TLeitorIni.h"
#include "core/TErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>

QString TListaSenhas::arquivoPadrao(const QString& pastaPrograma)
{
    return pastaPrograma + QStringLiteral("/Varquelin.senhas");
}

QString TListaSenhas::arquivoReal(const QString& arquivo)
{
    QString atual = QFileInfo(arquivo).absoluteFilePath();
    // A bound on the links followed: a loop of links is named where the loop was found.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo info(atual);
        if (!info.isSymLink())
            break;
        const QString alvo = info.symLinkTarget();
        if (alvo.isEmpty())
            break;
        atual = QDir::cleanPath(alvo);
    }
    const QString canonico = QFileInfo(atual).canonicalFilePath();
    return canonico.isEmpty() ? atual : canonico;
}

bool TListaSenhas::grupoExiste()
{
    return ::getgrnam(grupo) != nullptr;
}

QString TListaSenhas::comandoProtecao(const QString& arquivo, bool grupoExiste)
{
    return grupoExiste ? QStringLiteral("chown root:%1 %2 && chmod 640 %2").arg(QLatin1String(grupo), arquivo)
                       : QStringLiteral("chmod 600 %1").arg(arquivo);
}

TListaSenhas::TLida TListaSenhas::Ler(int chave, const QString& arquivo)
{
    if (chave < 1 || chave > 4)
        return {};
    // The messages name the file a person edits, not the package's link to it.
    const QString real = arquivoReal(arquivo);
    const QString comando = comandoProtecao(real, grupoExiste());
    const QFileInfo info(real);
    if (!info.exists())
        throw TErro(QStringLiteral("O arquivo de senhas %1 não existe. Crie-o com a linha %2=<senha> "
                                   "e proteja-o com: %3")
                        .arg(real)
                        .arg(chave)
                        .arg(comando));
    // What it is comes first: a folder or a FIFO is not "readable by others", it is not a password list.
    const TResultado<QByteArray> lido = LerArquivoComum(real, tamanhoMaximo);
    if (!lido) {
        const QString por = info.isFile() && !info.isReadable()
            ? QStringLiteral(" Este usuário não pode lê-lo: dê-o ao grupo %1 com: %2 (e o usuário ao grupo: "
                             "usermod -aG %1 USUARIO)")
                  .arg(QLatin1String(grupo), comando)
            : QString();
        throw TErro(
            QStringLiteral("O arquivo de senhas %1 não pôde ser lido: %2.%3").arg(real, lido.falha().texto, por));
    }
    const QByteArray& conteudo = lido.valor();
    if (info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther))
        throw TErro(QStringLiteral("O arquivo de senhas %1 pode ser lido ou alterado por todos os usuários. "
                                   "Proteja-o com: %2")
                        .arg(real, comando));
    // Plain "N=senha" lines: a password may hold any character, so no INI quoting rules apply. The bytes
    // are decoded as the settings file's are (a byte-order mark, UTF-16).
    const QStringList linhas = TLeitorIni::textoDoArquivo(conteudo).split(QLatin1Char('\n'));
    const QString prefixo = QString::number(chave) + QLatin1Char('=');
    TLida lida;
    bool achada = false;
    int vezes[5] = {};
    for (QString linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.size() >= 2 && linha[1] == QLatin1Char('=') && linha[0] >= QLatin1Char('1')
            && linha[0] <= QLatin1Char('4'))
            ++vezes[linha[0].unicode() - '0'];
        if (!achada && linha.startsWith(prefixo)) {
            achada = true;
            lida.senha = linha.mid(prefixo.size());
        }
    }
    if (!achada)
        throw TErro(QStringLiteral("O arquivo de senhas %1 não tem a entrada %2 (CHAVE=%2 nas configurações).")
                        .arg(real)
                        .arg(chave));
    // The first one counts: a second one written below to change a password would be silently ignored.
    for (int n = 1; n <= 4; ++n)
        if (vezes[n] > 1)
            lida.avisos << QStringLiteral("O arquivo de senhas %1 tem a entrada %2 %3 vezes: vale a primeira; "
                                          "apague as outras.")
                               .arg(real)
                               .arg(n)
                               .arg(vezes[n]);
    return lida;
}
