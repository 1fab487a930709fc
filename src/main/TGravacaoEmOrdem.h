#pragma once

#include <QByteArray>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

/// Files written one after another in the order they were given, while their contents are made on a pool
/// of threads: an export's pictures are encoded on every core, and still reach the disk in the rotation's
/// order, so that a full disk or a failed write stops at the same file, with the same message, as writing
/// them one by one would. At most `maximoEmCurso` files are given and not yet written at any time (each may
/// hold a whole screen's picture until it is encoded): `adicionar` waits for room.
///
/// Once a file fails, no later one is written. Used from one thread (the one that gives the files); the
/// contents are made on the pool, the files written on a thread of its own.
class TGravacaoEmOrdem
{
public:
    /// Makes a file's bytes (on a pool thread); nothing when they cannot be made, after saying why.
    using Producao = std::function<std::optional<QByteArray>()>;
    /// Writes one file (on the writing thread); false when it failed, after saying why.
    using Gravacao = std::function<bool(const QString& caminho, const QByteArray& conteudo)>;

    TGravacaoEmOrdem(Gravacao gravar, int threads, int maximoEmCurso);
    /// What is not written yet is given up (see `abandonar`).
    ~TGravacaoEmOrdem();
    TGravacaoEmOrdem(const TGravacaoEmOrdem&) = delete;
    TGravacaoEmOrdem& operator=(const TGravacaoEmOrdem&) = delete;

    /// The next file. False, and nothing added, once a file failed or after `abandonar`.
    bool adicionar(QString caminho, Producao produzir);
    /// Waits until every file given is written or one failed; whether all were written. Nothing can be
    /// added after.
    bool concluir();
    /// The file being written is finished; the rest are not written. Waits for the threads.
    void abandonar();
    bool falhou() const;

    /// The cores this process may run on (as `taskset` leaves them), at least 1.
    static int nucleosDisponiveis();

private:
    struct TItem
    {
        QString caminho;
        std::shared_future<std::optional<QByteArray>> conteudo;
    };

    void escrever();
    void encerrar(bool abandonando);

    Gravacao m_gravar;
    const int m_maximo;
    mutable std::mutex m_trava;
    std::condition_variable m_mudou;
    std::deque<TItem> m_fila;
    bool m_escrevendo = false;
    bool m_fim = false;
    bool m_abandonado = false;
    bool m_falhou = false;
    std::shared_ptr<std::atomic_bool> m_parar = std::make_shared<std::atomic_bool>(false);
    QThreadPool m_producao;
    std::thread m_escritor;
};
