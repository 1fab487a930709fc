/*
 * Fills two image lists from PNG files while the module is being constructed, one file at a time.
 * The first picture that fails stops the loading with a TErro that carries its description and
 * path. Both lists are children of the module, so they are released even when construction stops
 * halfway.
 */
#include "TdmProgresso.h"

#include "TLumoImageItem.h"
#include "core/TErro.h"

#include <QDir>
#include <QFile>
#include <mutex>

// The resources live in a static library: without this call the linker may leave them out.
static void registrarRecursos()
{
    // Modules created later, on whatever thread, skip the registration.
    static std::once_flag feito;
    std::call_once(feito, [] { Q_INIT_RESOURCE(progresso); });
}

namespace {

void carregarItem(TLumoImageList& lista, const QString& arquivo, const QString& descricao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw TErro(
            QStringLiteral("%1 (%2): não foi possível abrir o arquivo (%3).").arg(descricao, arquivo, f.errorString()));
    const QByteArray png = f.readAll();
    TLumoImageItem* item = lista.Images().Add();
    try {
        item->Image().carregarDados(png);
    } catch (const TErro& e) {
        throw TErro(QStringLiteral("%1 (%2): %3").arg(descricao, arquivo, e.texto()));
    }
}

} // namespace

QString TdmProgresso::pastaRecursos()
{
    return QStringLiteral(":/progresso");
}

TdmProgresso::TdmProgresso(QObject* owner)
    : TdmProgresso(pastaRecursos(), owner)
{
}

TdmProgresso::TdmProgresso(const QString& pasta, QObject* owner)
    : QObject(owner)
    , m_listaProg(new TLumoImageList(this))
    , m_fundoBranco(new TLumoImageList(this))
{
    // Has to come before the first carregarItem, which may open paths under :/progresso.
    registrarRecursos();
    setObjectName(QStringLiteral("dmProgresso"));
    m_listaProg->setObjectName(QStringLiteral("listaProg"));
    m_fundoBranco->setObjectName(QStringLiteral("fundoBranco"));

    const QDir dir(pasta);
    for (int k = 0; k <= 100; ++k) {
        // Padded with zeros to three digits: k = 7 gives frames/progresso_007.png. Ascending order
        // makes the list index equal the percentage.
        const QString nome = QStringLiteral("frames/progresso_%1.png").arg(k, 3, 10, QLatin1Char('0'));
        carregarItem(*m_listaProg, dir.filePath(nome), QStringLiteral("Quadro de progresso %1%").arg(k));
    }
    m_listaProg->SetWidth(300);
    m_listaProg->SetHeight(300);
    carregarItem(
        *m_fundoBranco, dir.filePath(QStringLiteral("fundo_branco.png")), QStringLiteral("Fundo branco do progresso"));
}

TdmProgresso::~TdmProgresso() = default;
