#include "TRelatorErros.h"

#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>

TRelatorErros::TRelatorErros(QWidget* janela)
    : QObject(nullptr)
    , m_janela(janela)
{
}

TRelatorErros::~TRelatorErros()
{
    if (m_caixa)
        delete m_caixa.data();
}

void TRelatorErros::reportar(const QString& texto, Tipo tipo)
{
    if (exibindo() && texto == m_texto) {
        ++m_repeticoes;
    } else {
        m_texto = texto;
        m_repeticoes = 1;
        m_desde = QDateTime::currentDateTime();
    }
    if (m_interceptador) {
        m_interceptador(texto, tipo);
        return;
    }
    if (!m_janela) {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        return;
    }
    atualizarCaixa(tipo);
}

void TRelatorErros::limpar()
{
    m_texto.clear();
    m_repeticoes = 0;
    if (m_caixa)
        m_caixa->close();
}

bool TRelatorErros::exibindo() const
{
    if (m_interceptador || !m_janela)
        return !m_texto.isEmpty();
    return m_caixa && m_caixa->isVisible();
}

void TRelatorErros::atualizarCaixa(Tipo tipo)
{
    if (!m_caixa) {
        m_caixa = new QMessageBox(m_janela);
        m_caixa->setWindowTitle(QStringLiteral("Varquelin"));
        m_caixa->setStandardButtons(QMessageBox::Ok);
        m_caixa->setWindowModality(Qt::NonModal);
        // Messages carry texts of the database and of the settings file: never markup.
        m_caixa->setTextFormat(Qt::PlainText);
        connect(m_caixa, &QMessageBox::finished, this, [this] {
            m_texto.clear();
            m_repeticoes = 0;
        });
    }
    m_caixa->setIcon(tipo == Tipo::Aviso ? QMessageBox::Warning : QMessageBox::Critical);
    m_caixa->setText(m_texto);
    if (m_repeticoes > 1)
        m_caixa->setInformativeText(QStringLiteral("Ocorreu %1 vezes desde %2.")
                                        .arg(m_repeticoes)
                                        .arg(QLocale().toString(m_desde, QLocale::ShortFormat)));
    else
        m_caixa->setInformativeText(QString());
    if (auto* informativo = m_caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informativo->setTextFormat(Qt::PlainText);
    m_caixa->show();
    m_caixa->raise();
}

QMessageBox* TRelatorErros::caixa() const
{
    return m_caixa;
}
