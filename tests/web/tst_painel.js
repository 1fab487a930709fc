// The web page's own logic (src/web/recursos/painel.js) run by node on a small stand-in for the browser: its
// elements, a clock that only moves when a case moves it, and a server whose answers each case sets.
//   node tst_painel.js PATH/TO/painel.js [--chrome53]
// --chrome53: the browser of a 2018 television (LG webOS 4's Chromium 53): no AbortController, no
// Promise.prototype.finally, no pointer events (a tap comes as a click), no replaceChildren.
// Every case opens a fresh page. What the page shows is recorded as it changes, in order (every text written
// into the band; and the band with its hold mark after each timer and key, from the first drawing on), so that
// nothing between two looks is lost.
'use strict';
const assert = require('assert');
const fs = require('fs');
const vm = require('vm');

const codigoPagina = fs.readFileSync(process.argv[2], 'utf8');
const motorAntigo = process.argv[3] === '--chrome53';
const INICIO = Date.UTC(2025, 1, 3, 9, 0, 0);

// ---- What the server answers ----

// A snapshot: sectors as [code, this browser's screenfuls], optionally the summary with its screenfuls. Each
// band text names the snapshot, so a page rebuilt from new data shows it.
function instantaneo(numero, setores, telasResumo) {
    const paginas = {
        numero: numero, cores: {}, periodo: 'periodo', textoAtualizacao: 'atualizado', atualizadoEm: '2025-02-03T09:00:00',
        setores: setores.map(function (s) {
            return {
                codigo: s[0], titulos: ['a', 'b', 'c', 'd', 'e'],
                linhas: Array.from({ length: s[1] }, function () { return { tipo: 'comum', textos: ['', '', '', '', '', '1'] }; })
            };
        }),
        resumo: null
    };
    const telas = {
        numero: numero, janela: {}, resumo: null,
        setores: setores.map(function (s) {
            return {
                grade: {}, larguras: [1, 1, 1, 1, 1, 1], titulosSolados: ['s'],
                telas: Array.from({ length: s[1] }, function (_, k) {
                    return { cabecalho: s[0] + ' ' + (k + 1) + '/' + s[1] + ' #' + numero, inicio: k, fim: k + 1, solados: [0] };
                })
            };
        })
    };
    if (telasResumo) {
        paginas.resumo = {
            titulos: ['S', 'A', 'H', 'D', 'T'], cores: {},
            linhas: setores.map(function (s) { return { codigo: s[0], textos: ['1', '1', '1', '3'], barra: [1, 2, 3] }; }),
            total: { textos: ['1', '1', '1', '3'] }
        };
        telas.resumo = {
            linha: 1, fonte: 1, fonteTitulo: 1, margem: 0, barra: 1, larguras: [1, 1, 1, 1, 1, 1],
            setores: setores.map(function (s) { return s[0]; }), fabrica: 'FABRICA',
            telas: Array.from({ length: telasResumo }, function (_, k) {
                return { cabecalho: 'RESUMO ' + (k + 1) + '/' + telasResumo + ' #' + numero, inicio: 0, fim: 1 };
            })
        };
    }
    return { paginas: paginas, telas: telas };
}

// The program's state: on sector `codigo` (or the summary when it is ''), screenful 1 of 1 unless told.
// `trocaEm`: when the program's page changed, on the page's clock (desdeTrocaMs follows it).
function estadoDoPrograma(numero, codigo, extra) {
    return Object.assign({
        instantaneo: numero, modo: 'janela', setor: codigo ? 0 : -1, codigoSetor: codigo, tela: 1, telas: 1,
        resumo: codigo === '', comResumo: false, trocaEm: INICIO, intervaloPaginaMs: 10000,
        intervaloConsultaMs: 60000, dadosAntigos: false, idadeDadosMs: 0, ultimaAtualizacao: '2025-02-03T09:00:00',
        pausado: false, textoPausa: '', minutosPausa: 5, pausaMs: 300000
    }, extra || {});
}

// ---- A page in its stand-in browser ----

function abrir(opcoes) {
    let agora = INICIO;
    let proximo = 0;
    const temporizadores = [];
    // `atrasoEstado`: how long an answer to /api/estado.json takes to come back (made when asked).
    const servidor = { estado: null, paginas: null, telas: null, atrasoTelas: 0, recusaTelas: false, atrasoEstado: 0,
        pedidosTelas: [], pedidos: [] };
    let ambarEm = null;    // when the band first turned amber
    const escritos = [];   // every text written into the band, in order
    const vistos = [];     // the band and its mark after each step, when it changed

    function elemento(id) {
        let texto = '';
        const e = {
            id: id, hidden: false, className: '', children: [], dataset: {}, style: { setProperty: function () {} },
            classList: { nomes: new Set(), toggle: function (c, ligado) { if (ligado) this.nomes.add(c); else this.nomes.delete(c); },
                contains: function (c) { return this.nomes.has(c); } },
            appendChild: function (c) {
                if (c.id === '#fragmento') this.children.push.apply(this.children, c.children.splice(0));
                else this.children.push(c);
            },
            removeChild: function (c) { this.children.splice(this.children.indexOf(c), 1); },
            get firstChild() { return this.children.length > 0 ? this.children[0] : null; }
        };
        if (!motorAntigo) e.replaceChildren = function () { this.children = Array.from(arguments); };
        Object.defineProperty(e, 'textContent', {
            get: function () { return texto; },
            set: function (t) { texto = String(t); if (id === 'cabecalho') escritos.push(texto); }
        });
        return e;
    }
    const ids = {};
    ['faixa', 'cabecalho', 'movimento', 'idade', 'andon', 'pausa', 'area', 'grade', 'titulos', 'linhas', 'resumo', 'status', 'periodo',
        'atualizacao', 'textoPausa', 'avisos', 'avisoAtualizacao', 'avisoErro', 'avisoPausa'].forEach(function (id) { ids[id] = elemento(id); });
    ids.cabecalho.textContent = 'SETOR';
    ids.pausa.hidden = true;
    ids.resumo.hidden = true;
    escritos.length = 0;
    const ouvintes = {};
    const documento = {
        getElementById: function (id) { return ids[id]; }, createElement: elemento, body: elemento('body'),
        createDocumentFragment: function () { return elemento('#fragmento'); },
        documentElement: elemento('html'), addEventListener: function (tipo, f) { ouvintes[tipo] = f; }
    };
    const janela = { innerWidth: 1920, innerHeight: 1080, addEventListener: function () {} };
    if (opcoes && opcoes.tela) janela.screen = opcoes.tela;

    function agendar(f, ms, repete) {
        const t = { id: ++proximo, f: f, em: agora + Math.max(0, ms || 0), repete: repete ? ms : 0 };
        temporizadores.push(t);
        return t.id;
    }
    function cancelar(id) {
        const i = temporizadores.findIndex(function (t) { return t.id === id; });
        if (i >= 0) temporizadores.splice(i, 1);
    }
    function resposta(obj) {
        const copia = JSON.parse(JSON.stringify(obj));
        return {
            status: 200, ok: true, headers: { get: function () { return '"' + (copia.numero || 0) + '"'; } },
            json: function () { return Promise.resolve(copia); }
        };
    }
    function estadoAgora() {
        const e = Object.assign({}, servidor.estado);
        e.desdeTrocaMs = agora - e.trocaEm;
        delete e.trocaEm;
        // `antigosEm`: when the program's rule turns the band amber, on the page's clock (null: never).
        if ('antigosEm' in e) {
            e.dadosAntigos = e.antigosEm !== null && agora >= e.antigosEm;
            e.antigosEmMs = e.antigosEm === null ? -1 : Math.max(0, e.antigosEm - agora);
            delete e.antigosEm;
        }
        return e;
    }
    function buscar(url, op) {
        servidor.pedidos.push(url);
        if (url.startsWith('/api/estado.json')) {
            const feita = resposta(estadoAgora());
            if (servidor.atrasoEstado <= 0) return Promise.resolve(feita);
            return new Promise(function (aceitar) { agendar(function () { aceitar(feita); }, servidor.atrasoEstado); });
        }
        if (url.startsWith('/api/paginas.json')) return Promise.resolve(resposta(servidor.paginas));
        if (url.startsWith('/api/telas.json')) {
            servidor.pedidosTelas.push(url);
            if (servidor.recusaTelas) return Promise.resolve({ status: 503, ok: false, headers: { get: function () { return null; } } });
            const telas = servidor.telas;
            if (servidor.atrasoTelas <= 0) return Promise.resolve(resposta(telas));
            return new Promise(function (aceitar, recusar) {
                const id = agendar(function () { aceitar(resposta(telas)); }, servidor.atrasoTelas);
                // An engine without AbortController leaves the request running: its answer comes, too late.
                if (op.signal) op.signal.aoAbortar = function () { cancelar(id); recusar(new Error('abortada')); };
            });
        }
        return Promise.reject(new Error('404 ' + url));
    }
    class Controle {
        constructor() { this.signal = { aoAbortar: null }; }
        abort() { if (this.signal.aoAbortar) this.signal.aoAbortar(); }
    }
    const DataDoRelogio = class extends Date {
        constructor() { if (arguments.length) super(...arguments); else super(agora); }
        static now() { return agora; }
    };

    async function esvaziar() { for (let i = 0; i < 30; ++i) await new Promise(function (r) { setImmediate(r); }); }
    function anotar() {
        const v = ids.cabecalho.textContent + (ids.pausa.hidden ? '' : ' [pausa]');
        if (vistos[vistos.length - 1] !== v) vistos.push(v);
        if (ambarEm === null && ids.faixa.classList.nomes.has('antiga')) ambarEm = agora;
    }

    const pagina = {
        servidor: servidor, escritos: escritos, vistos: vistos,
        get agora() { return agora; },
        get ambarEm() { return ambarEm; },
        carregar: async function () {
            const globais = {
                document: documento, window: janela, location: { search: (opcoes && opcoes.busca) || '' },
                fetch: buscar, setTimeout: function (f, ms) { return agendar(f, ms, false); },
                setInterval: function (f, ms) { return agendar(f, ms, true); }, clearTimeout: cancelar,
                getComputedStyle: function () { return { getPropertyValue: function () { return '#000'; } }; },
                URLSearchParams: URLSearchParams, Date: DataDoRelogio
            };
            if (!motorAntigo) {
                globais.AbortController = janela.AbortController = Controle;
                janela.PointerEvent = function () {};
            }
            const contexto = vm.createContext(globais);
            if (motorAntigo) vm.runInContext('delete Promise.prototype.finally;', contexto);
            vm.runInContext(codigoPagina, contexto);
            await esvaziar();
            anotar();
        },
        // The clock runs `ms` on, firing the page's timers in order.
        avancar: async function (ms) {
            const fim = agora + ms;
            for (;;) {
                temporizadores.sort(function (a, b) { return a.em - b.em || a.id - b.id; });
                const t = temporizadores[0];
                if (!t || t.em > fim) break;
                agora = t.em;
                if (t.repete) t.em += t.repete; else temporizadores.shift();
                t.f();
                await esvaziar();
                anotar();
            }
            agora = fim;
            await esvaziar();
            anotar();
        },
        tecla: async function (nome, extra) {
            ouvintes.keydown(Object.assign({ key: nome, repeat: false, preventDefault: function () {} }, extra || {}));
            await esvaziar();
            anotar();
        },
        // A tap at a fraction of the page's width.
        tocar: async function (fracao) {
            const x = fracao * janela.innerWidth;
            if (motorAntigo) ouvintes.click({ button: 0, clientX: x });
            else ouvintes.pointerup({ isPrimary: true, pointerType: 'touch', button: 0, clientX: x });
            await esvaziar();
            anotar();
        },
        publicar: function (numero, setores, estado, telasResumo) {
            const s = instantaneo(numero, setores, telasResumo);
            servidor.paginas = s.paginas;
            servidor.telas = s.telas;
            servidor.estado = estado;
        },
        cabecalho: function () { return ids.cabecalho.textContent; },
        titulos: function () { return ids.titulos.children.map(function (c) { return c.textContent; }); },
        marca: function () { return !ids.pausa.hidden; },
        textoPausa: function () { return ids.textoPausa.textContent; },
        // The notices' band under the grid.
        avisos: function () {
            return { atualizacao: ids.avisoAtualizacao.textContent, erro: ids.avisoErro.textContent,
                pausa: ids.avisoPausa.textContent, vermelho: ids.avisos.classList.nomes.has('erro') };
        },
        andon: function () { return ids.andon.textContent; },
        linhasResumo: function () { return ids.resumo.children; },
        // What is on screen as one line: the band, and the mark when it shows.
        tela: function () { return ids.cabecalho.textContent + (ids.pausa.hidden ? '' : ' [pausa]'); }
    };
    return pagina;
}

function horaMinuto(ms) {
    const d = new Date(ms);
    return String(d.getHours()).padStart(2, '0') + ':' + String(d.getMinutes()).padStart(2, '0');
}

// ---- The cases ----

const casos = [];
function caso(nome, corpo) { casos.push({ nome: nome, corpo: corpo }); }

// The data's time, and the program's error while it lasts, in the notices' band; its end clears it.
caso('noticesBandShowsTheTimeAndTheProgramsError', async function () {
    const p = abrir();
    p.publicar(1, [['01', 1]], estadoDoPrograma(1, '01',
        { erro: 'Falha ao ler o banco\nA conex\u00e3o foi perdida.', repeticoesErro: 3 }));
    await p.carregar();
    let a = p.avisos();
    assert.strictEqual(a.atualizacao, 'atualizado');
    assert.strictEqual(a.erro, 'Falha ao ler o banco A conex\u00e3o foi perdida. (3 vezes)');
    assert.ok(a.vermelho);
    p.servidor.estado = estadoDoPrograma(1, '01', { erro: null, repeticoesErro: 0 });
    await p.avancar(1500);
    a = p.avisos();
    assert.strictEqual(a.erro, '');
    assert.ok(!a.vermelho);
    assert.strictEqual(a.atualizacao, 'atualizado');
});

// The window's page and its screenful, in this browser's own screenfuls.
caso('mirrorsTheWindowsSectorAndScreenful', async function () {
    const linhas = [
        // name, this browser's screenfuls of 03, program's screenful and count, ms after the page opens -> band
        ['same screenfuls, second', 2, 2, 2, 0, '03 2/2 #1'],
        ['more screenfuls: they turn within the program\'s time', 4, 1, 2, 5500, '03 2/4 #1'],
        ['fewer screenfuls: the one that stands for the program\'s', 1, 2, 2, 0, '03 1/1 #1']
    ];
    for (const l of linhas) {
        const p = abrir();
        p.publicar(1, [['01', 1], ['03', l[1]], ['05', 1]], estadoDoPrograma(1, '03', { tela: l[2], telas: l[3] }));
        await p.carregar();
        await p.avancar(l[4]);
        assert.strictEqual(p.tela(), l[5], l[0]);
    }
});

// The layout is asked for with the browser's whole screen, for the viewing distance; the fixed columns' titles
// are shown as the layout gives them (on two lines at a distance), else as the page's.
caso('layoutKnowsTheScreenAndItsFixedTitles', async function () {
    const p = abrir({ tela: { width: 3840, height: 2160 } });
    p.publicar(1, [['01', 1]], estadoDoPrograma(1, '01'));
    p.servidor.telas.setores[0].titulosFixos = ['A', 'B', 'TOT.\nC', 'D', 'E'];
    await p.carregar();
    assert.ok(p.servidor.pedidosTelas.length >= 1);
    assert.ok(p.servidor.pedidosTelas[0].includes('largura=1920&altura=1080&telaLargura=3840&telaAltura=2160'),
        p.servidor.pedidosTelas[0]);
    assert.deepStrictEqual(p.titulos(), ['A', 'B', 'TOT.\nC', 'D', 'E', 's']);

    const velha = abrir();
    velha.publicar(1, [['01', 1]], estadoDoPrograma(1, '01'));
    await velha.carregar();
    assert.ok(velha.servidor.pedidosTelas[0].includes('telaLargura=0&telaAltura=0'), velha.servidor.pedidosTelas[0]);
    assert.deepStrictEqual(velha.titulos(), ['a', 'b', 'c', 'd', 'e', 's']);
});

// An engine without KeyboardEvent.key (Chromium 47 on a 2017 Tizen set) still takes the remote's keys by their codes.
caso('keysByCodeWithoutKey', async function () {
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 2]], estadoDoPrograma(1, '01'));
    await p.carregar();
    assert.strictEqual(p.tela(), '01 1/1 #1');
    await p.tecla(undefined, { keyCode: 39 }); // Right
    assert.strictEqual(p.tela(), '03 1/2 #1 [pausa]');
    await p.tecla(undefined, { keyCode: 48 + 1 }); // 1
    await p.tecla(undefined, { keyCode: 13 }); // Enter: sector 01
    assert.strictEqual(p.tela(), '01 1/1 #1 [pausa]');
    await p.tecla(undefined, { keyCode: 36 }); // Home: the rotation again
    assert.strictEqual(p.tela(), '01 1/1 #1');
});

// The page tells the server's fleet page who it is and what it shows, on every poll of the state.
caso('pollsNameTheScreenAndWhatItShows', async function () {
    const p = abrir({ busca: '?tela=Sala%20TV' });
    p.publicar(1, [['01', 1], ['03', 2]], estadoDoPrograma(1, '03', { tela: 2, telas: 2, idadeDadosMs: 4000 }));
    await p.carregar();
    await p.avancar(1000);
    assert.strictEqual(p.tela(), '03 2/2 #1');
    const estados = p.servidor.pedidos.filter(function (u) { return u.startsWith('/api/estado.json'); });
    const ultimo = new URLSearchParams(estados[estados.length - 1].split('?')[1]);
    assert.strictEqual(ultimo.get('tela'), 'Sala TV');
    assert.strictEqual(ultimo.get('setor'), '03');
    assert.strictEqual(ultimo.get('pagina'), '2/2');
    assert.strictEqual(ultimo.get('pausa'), '0');
    // The numbers were 4 s old at the last answer, a second ago.
    assert.strictEqual(Number(ultimo.get('idade')), 5000);
    // Held by a key: the next poll says so.
    await p.tecla(' ');
    await p.avancar(1000);
    const depois = p.servidor.pedidos.filter(function (u) { return u.startsWith('/api/estado.json'); });
    assert.strictEqual(new URLSearchParams(depois[depois.length - 1].split('?')[1]).get('pausa'), '1');
});

// A held page of the window stays where it is held, however long, with the window's mark and text.
caso('mirrorsTheWindowsHoldIncludingTheSummary', async function () {
    const linhas = [
        // name, program's sector ('' = summary), program's screenful/count, band expected all along
        ['a held sector', '03', 2, 2, '03 3/4 #1 [pausa]'],
        ['the held summary at its first screenful', '', 1, 1, 'RESUMO 1/3 #1 [pausa]'],
        ['the held summary at its second screenful', '', 2, 2, 'RESUMO 2/3 #1 [pausa]']
    ];
    for (const l of linhas) {
        const p = abrir();
        p.publicar(1, [['01', 1], ['03', 4]], estadoDoPrograma(1, l[1], {
            tela: l[2], telas: l[3], comResumo: true, pausado: true, textoPausa: 'Pausado: a rotação volta sozinha às 10:05'
        }), 3);
        await p.carregar();
        await p.avancar(60000);
        assert.deepStrictEqual(p.vistos, [l[4]], l[0]);
        assert.strictEqual(p.textoPausa(), 'Pausado: a rotação volta sozinha às 10:05', l[0]);
    }
    // Not held, the summary's screenfuls turn within the program's time on it.
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1]], estadoDoPrograma(1, '', { comResumo: true }), 3);
    await p.carregar();
    await p.avancar(12000);
    assert.deepStrictEqual(p.vistos, ['RESUMO 1/3 #1', 'RESUMO 2/3 #1', 'RESUMO 3/3 #1']);
});

// The board's andon: the band of a sector over its limit and the summary's, and the summary's line of that
// sector, framed until a person at the board acknowledged it.
caso('showsTheBoardsAndon', async function () {
    const andon = function (reconhecido) {
        return { texto: '1 SETOR ACIMA DO LIMITE', setores: [
            { setor: '01', limite: 5, atrasado: 9, excedido: true, reconhecido: reconhecido,
                texto: 'ACIMA DO LIMITE (5)' + (reconhecido ? ' · VISTO' : '') },
            { setor: '03', limite: 50, atrasado: 9, excedido: false, reconhecido: false, texto: '' }] };
    };
    for (const l of [['01', 'ACIMA DO LIMITE (5)'], ['03', '']]) {
        const p = abrir();
        p.publicar(1, [['01', 1], ['03', 1]], estadoDoPrograma(1, l[0], { andon: andon(false) }));
        await p.carregar();
        assert.strictEqual(p.tela(), l[0] + ' 1/1 #1');
        assert.strictEqual(p.andon(), l[1], l[0]);
    }
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1]], estadoDoPrograma(1, '', { comResumo: true, andon: andon(false) }), 1);
    await p.carregar();
    assert.strictEqual(p.tela(), 'RESUMO 1/1 #1');
    assert.strictEqual(p.andon(), '1 SETOR ACIMA DO LIMITE');
    // The titles' line, sector 01's line, the factory's line.
    let linhas = p.linhasResumo();
    assert.ok(linhas[1].children[1].classList.nomes.has('andon'));
    assert.ok(linhas[1].classList.nomes.has('andon-pendente'));
    assert.ok(!linhas[2].classList.nomes.has('andon-pendente'));
    p.servidor.estado = estadoDoPrograma(1, '', { comResumo: true, andon: andon(true) });
    await p.avancar(5000);
    linhas = p.linhasResumo();
    assert.ok(linhas[1].children[1].classList.nomes.has('andon'));
    assert.ok(!linhas[1].classList.nomes.has('andon-pendente'));
    // Without limits nothing is marked.
    p.servidor.estado = estadoDoPrograma(1, '', { comResumo: true });
    await p.avancar(5000);
    assert.strictEqual(p.andon(), '');
    assert.ok(!p.linhasResumo()[1].children[1].classList.nomes.has('andon'));
});

// The keys step through every screenful, the summary first, and hold; the hold is this browser's own.
caso('keysStepAndHoldThisBrowser', async function () {
    const passos = [
        // key (or several), band after it
        ['ArrowRight', '01 2/2 #1 [pausa]'],
        ['ArrowRight', '03 1/1 #1 [pausa]'],
        ['ArrowLeft', '01 2/2 #1 [pausa]'],
        ['ArrowDown', '03 1/1 #1 [pausa]'],
        ['ArrowDown', '05 1/3 #1 [pausa]'],
        ['ArrowRight', '05 2/3 #1 [pausa]'],
        ['ArrowDown', 'RESUMO 1/2 #1 [pausa]'],   // past the last sector: the cycle starts again
        ['ArrowUp', '05 1/3 #1 [pausa]'],
        ['ArrowLeft', '03 1/1 #1 [pausa]'],
        [['1', 'Enter'], '01 1/2 #1 [pausa]'],
        [['5', 'Enter'], '05 1/3 #1 [pausa]'],     // "5" finds "05"
        [['9', 'Enter'], '05 1/3 #1 [pausa]'],     // no such sector: nothing moves
        [' ', '01 1/2 #1'],                         // released: the window's page again
        [' ', '01 1/2 #1 [pausa]'],                 // held where it is
        ['Home', '01 1/2 #1']
    ];
    const p = abrir();
    p.publicar(1, [['01', 2], ['03', 1], ['05', 3]], estadoDoPrograma(1, '01', { comResumo: true, pausaMs: 60000 }), 2);
    await p.carregar();
    assert.strictEqual(p.tela(), '01 1/2 #1');
    for (const passo of passos) {
        for (const k of [].concat(passo[0])) await p.tecla(k);
        assert.strictEqual(p.tela(), passo[1], 'after ' + JSON.stringify(passo[0]));
    }
    // Digits more than 3 s apart start again: "3", then "5" 4 s later, is 05.
    await p.tecla('3');
    await p.avancar(4000);
    await p.tecla('5');
    await p.tecla('Enter');
    assert.strictEqual(p.tela(), '05 1/3 #1 [pausa]');
    assert.strictEqual(p.textoPausa(), 'Pausado: a rotação volta sozinha às ' + horaMinuto(p.agora + 60000));
});

// Taps: the left third back, the right third on, the middle holds and releases.
caso('tapsOnTheThirdsStepAndHold', async function () {
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '03'));
    await p.carregar();
    const passos = [[0.9, '05 1/1 #1 [pausa]'], [0.1, '03 1/1 #1 [pausa]'], [0.1, '01 1/1 #1 [pausa]'],
        [0.5, '03 1/1 #1'], [0.5, '03 1/1 #1 [pausa]'], [0.5, '03 1/1 #1']];
    for (const passo of passos) {
        await p.tocar(passo[0]);
        assert.strictEqual(p.tela(), passo[1], 'tap at ' + passo[0]);
    }
});

// Keys with Ctrl, Alt or Meta are the browser's; only the arrows repeat.
caso('keysTheBoardLeavesAlone', async function () {
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '01'));
    await p.carregar();
    await p.tecla('ArrowRight', { ctrlKey: true });
    await p.tecla('ArrowRight', { altKey: true });
    await p.tecla(' ', { repeat: true });
    assert.strictEqual(p.tela(), '01 1/1 #1');
    await p.tecla('ArrowRight', { repeat: true });
    await p.tecla('ArrowRight', { repeat: true });
    assert.strictEqual(p.tela(), '05 1/1 #1 [pausa]');
});

// A forgotten hold ends by itself, its time counted from the last key, digits included.
caso('ownHoldEndsByItselfAfterTheLastKey', async function () {
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1]], estadoDoPrograma(1, '01', { pausaMs: 60000 }));
    await p.carregar();
    await p.tecla('ArrowDown');
    await p.avancar(40000);
    await p.tecla('7');   // a key, even one that goes nowhere, keeps the hold
    await p.avancar(59000);
    assert.strictEqual(p.tela(), '03 1/1 #1 [pausa]');
    await p.avancar(2000);
    assert.strictEqual(p.tela(), '01 1/1 #1');
});

// A refresh whose layout answer is slow or refused: the page keeps what it shows and the own hold, and shows
// the held page with the new numbers once the layout comes. A key pressed meanwhile blanks nothing.
caso('ownHoldAndPageSurviveALateLayout', async function () {
    const linhas = [['slow', 1500], ['refused for a while', 0]];
    for (const l of linhas) {
        const p = abrir();
        p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '01'));
        await p.carregar();
        await p.tecla('ArrowRight');
        assert.strictEqual(p.tela(), '03 1/1 #1 [pausa]', l[0]);
        p.publicar(2, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(2, '05'));
        p.servidor.atrasoTelas = l[1];
        p.servidor.recusaTelas = l[1] === 0;
        await p.avancar(1100);
        await p.tecla('ArrowRight');   // while the layout is on its way
        await p.avancar(3000);
        p.servidor.recusaTelas = false;
        await p.avancar(20000);
        assert.strictEqual(p.escritos.indexOf('SETOR'), -1, l[0] + ': a blank page was drawn: ' + p.escritos);
        assert.deepStrictEqual(p.vistos, ['01 1/1 #1', '03 1/1 #1 [pausa]', '03 1/1 #2 [pausa]'], l[0]);
    }
    // No hold: the window's page stays until the layout comes, and a key then steps from it.
    const p = abrir();
    p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '01'));
    await p.carregar();
    p.publicar(2, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(2, '05'));
    p.servidor.recusaTelas = true;
    await p.avancar(1100);
    await p.tecla('ArrowDown');
    assert.strictEqual(p.escritos.indexOf('SETOR'), -1, 'a blank page was drawn: ' + p.escritos);
    assert.strictEqual(p.cabecalho(), '01 1/1 #1');
});

// The own hold is on a sector by its code: a refresh that adds or removes sectors before it leaves it there.
caso('ownHoldFollowsItsSectorThroughARefresh', async function () {
    const linhas = [
        // name, sectors after the refresh, band after it
        ['a sector added before it', [['01', 1], ['02', 1], ['03', 3], ['05', 1]], '03 2/3 #2 [pausa]'],
        ['a sector removed before it', [['03', 3], ['05', 1]], '03 2/3 #2 [pausa]'],
        ['it lost its second screenful: its last', [['01', 1], ['02', 1], ['03', 1], ['05', 1]], '03 1/1 #2 [pausa]'],
        ['it is gone: the one in its place in the order, held', [['01', 1], ['04', 2], ['05', 1]], '04 1/2 #2 [pausa]'],
        ['it is gone, and was the last: the first', [['01', 1], ['02', 1]], '01 1/1 #2 [pausa]']
    ];
    for (const l of linhas) {
        const p = abrir();
        p.publicar(1, [['01', 1], ['03', 3], ['05', 1]], estadoDoPrograma(1, '01'));
        await p.carregar();
        await p.tecla('ArrowRight');
        await p.tecla('ArrowRight');
        assert.strictEqual(p.tela(), '03 2/3 #1 [pausa]', l[0]);
        p.publicar(2, l[1], estadoDoPrograma(2, '01'));
        await p.avancar(2500);
        assert.strictEqual(p.tela(), l[2], l[0]);
    }
});

// The place of a held sector that is gone is found in the server's order of codes, by code points: U+1F600
// comes after U+FF5A, though its first UTF-16 unit (0xD83D) is below 0xFF5A.
caso('ownHoldOfAGoneSectorFollowsCodePoints', async function () {
    const p = abrir();
    p.publicar(1, [['A', 1], ['\uFF5A', 3], ['\u{1F600}', 1]], estadoDoPrograma(1, 'A'));
    await p.carregar();
    await p.tecla('ArrowRight');
    await p.tecla('ArrowRight');
    assert.strictEqual(p.tela(), '\uFF5A 2/3 #1 [pausa]');
    p.publicar(2, [['A', 1], ['\u{1F600}', 1]], estadoDoPrograma(2, 'A'));
    await p.avancar(2500);
    assert.strictEqual(p.tela(), '\u{1F600} 1/1 #2 [pausa]');
});

// A browser with its own sectors: the window's hold shows only while it shows the window's page.
caso('ownListShowsTheWindowsHoldOnlyOnTheWindowsPage', async function () {
    const texto = 'Pausado: a rotação volta sozinha às 10:05';
    let p = abrir({ busca: '?setores=01,03' });
    p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '05', { pausado: true, textoPausa: texto }));
    await p.carregar();
    await p.avancar(25000);
    assert.deepStrictEqual(p.vistos, ['01 1/1 #1', '03 1/1 #1', '01 1/1 #1'], 'the window holds 05');
    assert.strictEqual(p.textoPausa(), '');
    p = abrir({ busca: '?setores=01,03' });
    p.publicar(1, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(1, '03', { pausado: true, textoPausa: texto }));
    await p.carregar();
    await p.avancar(25000);
    assert.deepStrictEqual(p.vistos, ['03 1/1 #1 [pausa]'], 'the window holds 03');
    assert.strictEqual(p.textoPausa(), texto);
});

// A browser with its own sectors, released (Home, Space or the hold's time), goes on from the page it held.
caso('ownListGoesOnFromTheHeldPage', async function () {
    const linhas = [['Home', 'Home', 3000], ['Space', ' ', 3000], ['the hold\'s time', null, 60500]];
    for (const l of linhas) {
        const p = abrir({ busca: '?setores=01,03,07' });
        p.publicar(1, [['01', 1], ['03', 1], ['05', 1], ['07', 1]], estadoDoPrograma(1, '05', { pausaMs: 60000 }));
        await p.carregar();
        await p.avancar(4000);
        await p.tecla('ArrowDown');
        await p.tecla('ArrowDown');
        await p.avancar(l[2]);
        if (l[1]) await p.tecla(l[1]);
        await p.avancar(9000);
        assert.strictEqual(p.tela(), '07 1/1 #1', l[0] + ': at once');
        await p.avancar(2000);
        assert.deepStrictEqual(p.vistos, ['01 1/1 #1', '03 1/1 #1 [pausa]', '07 1/1 #1 [pausa]',
            '07 1/1 #1', '01 1/1 #1'], l[0]);
    }
});

// A browser with its own sectors on a later screenful of one that a refresh shortened: its last, new numbers.
caso('ownListTurnFollowsARefresh', async function () {
    const p = abrir({ busca: '?setores=01,03' });
    p.publicar(1, [['01', 3], ['03', 1], ['05', 1]], estadoDoPrograma(1, '05'));
    await p.carregar();
    await p.avancar(21000);
    assert.strictEqual(p.tela(), '01 3/3 #1');
    p.publicar(2, [['01', 1], ['03', 1], ['05', 1]], estadoDoPrograma(2, '05'));
    await p.avancar(2000);
    assert.strictEqual(p.tela(), '01 1/1 #2');
});

// The band turns amber at the moment the program's rule names, on the page's own clock, however slowly the
// program's state comes back; a refresh that succeeds in time moves the moment on.
caso('staleBandTurnsAtTheRulesMoment', async function () {
    const linhas = [
        // name, answer delay, the rule's moment (ms after opening; null: never), a good refresh (ms after
        // opening) that moves the moment to (ms after opening), expected amber (ms after opening; null: never)
        ['answers at once', 0, 24401, null, null, 24401],
        ['answers 1.5 s late: a poll would see it 1.5 s late at least', 1500, 24401, null, null, 24401],
        ['a good refresh in time moves it on', 0, 24401, 17000, 41401, 41401],
        ['no refresh interval: never', 1500, null, null, null, null]
    ];
    for (const l of linhas) {
        const p = abrir();
        p.servidor.atrasoEstado = l[1];
        p.publicar(1, [['01', 1]], estadoDoPrograma(1, '01', { antigosEm: l[2] === null ? null : INICIO + l[2] }));
        await p.carregar();
        if (l[3] !== null) {
            await p.avancar(l[3]);
            p.servidor.estado.antigosEm = INICIO + l[4];
            await p.avancar(60000 - l[3]);
        } else {
            await p.avancar(60000);
        }
        if (l[5] === null) {
            assert.strictEqual(p.ambarEm, null, l[0]);
        } else {
            assert.notStrictEqual(p.ambarEm, null, l[0] + ': never amber');
            const atraso = p.ambarEm - (INICIO + l[5]);
            assert.ok(atraso >= 0 && atraso <= 1000, l[0] + ': amber ' + atraso + ' ms after the rule\'s moment');
        }
    }
});

(async function () {
    let passaram = 0;
    let falharam = 0;
    for (const c of casos) {
        try {
            await c.corpo();
            passaram += 1;
            console.log('PASS   : ' + c.nome);
        } catch (e) {
            falharam += 1;
            console.log('FAIL!  : ' + c.nome + ': ' + e.message);
        }
    }
    console.log(passaram + ' passed, ' + falharam + ' failed');
    process.exit(falharam === 0 ? 0 : 1);
})();
