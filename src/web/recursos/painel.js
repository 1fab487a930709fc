// The dashboard in a browser: follows the program's snapshot and rotation through its small JSON answers.
// Every text from the program goes in through textContent, never as markup. What is on screen changes only
// when the sector, the screenful or the data change, and then in one step (no blank page in between).
'use strict';
(function () {
    const POLL_MS = 1000;
    const INTERVALO_SEM_CONSULTA_MS = 30000;
    // A poll that has no answer by then is abandoned: a frozen program or a pulled cable never answers.
    const TEMPO_LIMITE_MS = 10000;
    // After failed polls the next one waits longer, up to this.
    const ESPERA_MAXIMA_MS = 10000;
    // How long each part of a long error stays in the notices' band, as in the window.
    const PARTE_ERRO_MS = 4000;
    const parametros = new URLSearchParams(location.search);
    const filtro = new Set((parametros.get('setores') || '')
        .split(/[\s,]+/).filter(function (s) { return s.length > 0; }));
    // This screen's name on the server's fleet page (?tela=NAME); without one the server names it by address.
    const nomeTela = parametros.get('tela') || '';

    let paginas = null;      // /api/paginas.json
    let etagPaginas = null;
    let telas = null;        // /api/telas.json for this window's size
    let tamanhoTelas = '';
    let estado = null;       // /api/estado.json
    let movimento = null;    // /api/movimento.json: the pending pairs' movement (null: no history)
    let numeroMovimento = -1;
    let ultimoContato = Date.now(); // the last good answer
    let falhasSeguidas = 0;
    let idadeNoContatoMs = null;
    let antigosEm = null;    // this page's clock when the program's rule turns the band amber (null: never)
    let alarmeFaixa = null;
    let mostrado = '';       // what is on screen: snapshot, sector, screenful, layout
    let propria = { setor: -1, tela: 0, desde: 0 }; // own rotation, when not following the program
    let exibida = null;      // the position on screen: { setor, tela, codigo, programa }
    let pausaPropria = null; // this browser's own hold: { posicao, ultimaTecla }
    let digitos = { texto: '', ultimo: 0 }; // a sector's code being typed
    let erroMostrado = null; // the error in the notices' band, its parts and the one on screen
    let partesErro = [''];
    let parteErro = 0;

    const el = function (id) { return document.getElementById(id); };

    // The page's files failed (a busy server refused one): the small loader in index.html reloads the page.
    function recarregar() {
        if (typeof window.recarregarPainel === 'function') window.recarregarPainel();
    }

    // A poll abandoned at its time limit: where the engine has AbortController (Chrome 66, not the TVs' 53) the
    // request itself ends too; elsewhere its late answer is ignored.
    function buscar(url, etag) {
        const opcoes = { cache: 'no-store', headers: etag ? { 'If-None-Match': etag } : {} };
        let controle = null;
        if (typeof window.AbortController === 'function') {
            controle = new window.AbortController();
            opcoes.signal = controle.signal;
        }
        let limite = null;
        const prazo = new Promise(function (aceitar, recusar) {
            limite = setTimeout(function () {
                if (controle) controle.abort();
                recusar(new Error(url + ': sem resposta'));
            }, TEMPO_LIMITE_MS);
        });
        const pedido = fetch(url, opcoes).then(function (r) {
            if (r.status === 304) return { naoMudou: true };
            if (!r.ok) throw new Error(url + ': ' + r.status);
            return r.json().then(function (json) { return { json: json, etag: r.headers.get('ETag') }; });
        });
        return Promise.race([pedido, prazo]).then(function (r) {
            clearTimeout(limite);
            return r;
        }, function (erro) {
            clearTimeout(limite);
            throw erro;
        });
    }

    // An element's children replaced in one step (replaceChildren is Chrome 86).
    function trocarFilhos(pai, filhos) {
        while (pai.firstChild) pai.removeChild(pai.firstChild);
        const parte = document.createDocumentFragment();
        filhos.forEach(function (f) { parte.appendChild(f); });
        pai.appendChild(parte);
    }

    // The layout on hand is the one of the pages on hand: between a refresh's pages and its layout nothing
    // can be drawn or stepped through, and what is on screen stays.
    function pronta() { return !!paginas && !!telas && telas.numero === paginas.numero; }

    // A place on the board. Its sector's code finds it again in a refresh that adds or removes sectors before
    // it; `programa`: the page is the program's own (its hold is mirrored).
    function lugar(setor, tela, programa) {
        return { setor: setor, tela: tela, codigo: setor >= 0 ? paginas.setores[setor].codigo : null,
            programa: !!programa };
    }

    function visiveis() {
        if (!paginas) return [];
        const lista = [];
        paginas.setores.forEach(function (s, i) {
            if (filtro.size === 0 || filtro.has(s.codigo)) lista.push(i);
        });
        return lista;
    }

    function intervaloPagina() {
        return estado && estado.intervaloPaginaMs > 0 ? estado.intervaloPaginaMs : 0;
    }

    // Which of this browser's n screenfuls of the page the program shows stands for the program's own: they turn
    // within the time the program stays on that page; a page the program holds, or does not turn, stands as far
    // down as the program's screenful is.
    function telaDoPrograma(n) {
        if (!estado || estado.telas <= 0) return 0;
        const passo = intervaloPagina();
        if (estado.pausado || passo <= 0)
            return Math.min(n - 1, Math.floor((estado.tela - 1) * n / estado.telas));
        const decorrido = (estado.tela - 1) * passo + Math.max(0, estado.desdeTrocaMs) + (Date.now() - ultimoContato);
        return Math.min(n - 1, Math.floor(decorrido * n / (estado.telas * passo)));
    }

    // The factory's summary while the program shows it, in this browser's own screenfuls. A hall's own list of
    // sectors never shows it.
    function escolherResumo() {
        if (filtro.size > 0 || !estado || !estado.resumo || !paginas.resumo || !telas.resumo) return null;
        return lugar(-1, telaDoPrograma(telas.resumo.telas.length), true);
    }

    // Which sector and screenful to show now.
    function escolher() {
        const lista = visiveis();
        if (lista.length === 0 || !pronta()) return null;
        // A hold of this browser first; then the program's summary or sector.
        const segura = posicaoSegura();
        if (segura) return segura;
        const resumo = escolherResumo();
        if (resumo) return resumo;
        // The program's sector, by its code: the page's snapshot may be a moment older than the program's.
        const doPrograma = estado ? paginas.setores.findIndex(function (s) { return s.codigo === estado.codigoSetor; })
            : -1;
        if (doPrograma >= 0 && lista.indexOf(doPrograma) >= 0) {
            const k = telaDoPrograma(telas.setores[doPrograma].telas.length);
            propria = { setor: doPrograma, tela: k, desde: Date.now() };
            return lugar(doPrograma, k, true);
        }
        // Not the program's sector (a hall's own list): its own turn through its sectors.
        const passo = intervaloPagina() || 10000;
        if (lista.indexOf(propria.setor) < 0) propria = { setor: lista[0], tela: 0, desde: Date.now() };
        // A refresh may have left its sector with fewer screenfuls.
        propria.tela = Math.min(propria.tela, telas.setores[propria.setor].telas.length - 1);
        if (Date.now() - propria.desde >= passo) {
            const n = telas.setores[propria.setor].telas.length;
            if (propria.tela + 1 < n) propria.tela += 1;
            else propria = { setor: lista[(lista.indexOf(propria.setor) + 1) % lista.length], tela: 0 };
            propria.desde = Date.now();
        }
        return lugar(propria.setor, propria.tela);
    }

    // ---- A person's keys and taps: this browser's own hold and steps (the window's hold is mirrored) ----

    const MS_ENTRE_DIGITOS = 3000;

    // The summary's screenfuls, as positions { setor: -1, tela: k }: first in every cycle when the program's
    // rotation opens with it (and this browser shows every sector).
    function posicoesResumo() {
        if (filtro.size > 0 || !estado || !estado.comResumo || !pronta() || !paginas.resumo || !telas.resumo) return [];
        return telas.resumo.telas.map(function (t, k) { return lugar(-1, k); });
    }

    // Every screenful this browser can step through, in the rotation's order.
    function posicoes() {
        const lista = posicoesResumo().slice();
        if (!pronta()) return lista;
        visiveis().forEach(function (setor) {
            const n = telas.setores[setor].telas.length;
            for (let tela = 0; tela < n; ++tela) lista.push(lugar(setor, tela));
        });
        return lista;
    }

    // The server's order of sector codes: by code points, as the window's rotation orders them (JavaScript's
    // own > compares UTF-16 units, which puts a character beyond U+FFFF before U+E000..U+FFFF).
    function codigoDepois(a, b) {
        const x = Array.from(a), y = Array.from(b);
        for (let i = 0; i < Math.min(x.length, y.length); ++i)
            if (x[i] !== y[i]) return x[i].codePointAt(0) > y[i].codePointAt(0);
        return x.length > y.length;
    }

    function mesmaPosicao(a, b) { return !!a && !!b && a.codigo === b.codigo && a.tela === b.tela; }

    function duracaoPausa() { return estado && estado.pausaMs >= 0 ? estado.pausaMs : 5 * 60000; }

    // The own hold's position in the pages on hand, while it lasts: its sector found by code, at its screenful
    // or the sector's last. A held sector that a refresh removed gives way, as in the window, to the one that
    // takes its place in the new order (the held summary to the first sector), still held. A hold past its time
    // ends, and so does one with nothing left to show.
    function posicaoSegura() {
        if (!pausaPropria) return null;
        const duracao = duracaoPausa();
        if (duracao > 0 && Date.now() - pausaPropria.ultimaTecla >= duracao) return soltarPropria();
        // A refresh's layout is still on its way (slow, or refused): the hold waits for it.
        if (!pronta()) return pausaPropria.posicao;
        const lista = posicoes();
        const antes = pausaPropria.posicao;
        const doSetor = lista.filter(function (p) { return p.codigo === antes.codigo; });
        const agora = doSetor.length > 0 ? doSetor[Math.min(antes.tela, doSetor.length - 1)]
            : lista.find(function (p) { return p.codigo !== null && antes.codigo !== null && codigoDepois(p.codigo, antes.codigo); })
                || lista.find(function (p) { return p.codigo !== null; });
        if (!agora) return soltarPropria();
        pausaPropria.posicao = agora;
        return agora;
    }

    // The own hold ends: a browser on its own turn goes on from the page it held.
    function soltarPropria() {
        if (pausaPropria && pausaPropria.posicao.setor >= 0)
            propria = { setor: pausaPropria.posicao.setor, tela: pausaPropria.posicao.tela, desde: Date.now() };
        pausaPropria = null;
        return null;
    }

    function segurar(posicao) {
        if (posicao) {
            pausaPropria = { posicao: { setor: posicao.setor, tela: posicao.tela, codigo: posicao.codigo,
                programa: false }, ultimaTecla: Date.now() };
        }
    }

    function redesenhar() {
        if (pronta()) desenhar(escolher());
    }

    // The screenful `passo` away from the one on screen (wrapping around the cycle).
    function passoDeTela(passo) {
        const lista = posicoes();
        if (lista.length === 0) return null;
        const i = lista.findIndex(function (p) { return mesmaPosicao(p, exibida); });
        if (i < 0) return lista[0];
        return lista[(i + passo + lista.length) % lista.length];
    }

    // The first screenful of the next (passo 1) or previous (-1) sector; the summary counts as one.
    function passoDeSetor(passo) {
        const lista = posicoes();
        if (lista.length === 0) return null;
        const inicios = lista.filter(function (p, i) { return i === 0 || lista[i - 1].codigo !== p.codigo; });
        const i = exibida ? inicios.findIndex(function (p) { return p.codigo === exibida.codigo; }) : -1;
        if (i < 0) return inicios[0];
        return inicios[(i + passo + inicios.length) % inicios.length];
    }

    // The sector whose code is `codigo` as typed; digits alone also match a code with leading zeros ("7": "07").
    function setorDoCodigo(codigo) {
        const lista = visiveis();
        const semZeros = function (t) { return t.replace(/^0+(?=.)/, ''); };
        let achado = lista.find(function (i) { return paginas.setores[i].codigo.trim() === codigo; });
        if (achado === undefined && /^[0-9]+$/.test(codigo)) {
            achado = lista.find(function (i) {
                const c = paginas.setores[i].codigo.trim();
                return /^[0-9]+$/.test(c) && semZeros(c) === semZeros(codigo);
            });
        }
        return achado === undefined ? null : lugar(achado, 0);
    }

    // One of the person's keys: 'espaco', 'direita', 'esquerda', 'baixo', 'cima', 'enter', 'inicio' or a digit.
    function tecla(nome) {
        const agora = Date.now();
        const segurava = posicaoSegura() !== null;
        if (/^[0-9]$/.test(nome)) {
            if (agora - digitos.ultimo > MS_ENTRE_DIGITOS) digitos.texto = '';
            digitos = { texto: digitos.texto + nome, ultimo: agora };
            if (segurava) pausaPropria.ultimaTecla = agora;
            mostrarPausa();
            return;
        }
        const codigo = agora - digitos.ultimo <= MS_ENTRE_DIGITOS ? digitos.texto : '';
        digitos = { texto: '', ultimo: 0 };
        if (nome === 'espaco') {
            if (segurava) soltarPropria();
            else segurar(exibida);
        } else if (nome === 'inicio') {
            soltarPropria();
        } else if (nome === 'direita') {
            segurar(passoDeTela(1));
        } else if (nome === 'esquerda') {
            segurar(passoDeTela(-1));
        } else if (nome === 'baixo') {
            segurar(passoDeSetor(1));
        } else if (nome === 'cima') {
            segurar(passoDeSetor(-1));
        } else if (nome === 'enter') {
            const alvo = codigo ? setorDoCodigo(codigo) : null;
            if (alvo) segurar(alvo);
            else if (segurava) pausaPropria.ultimaTecla = agora;
        }
        redesenhar();
        mostrarPausa();
    }

    const TECLAS = {
        ' ': 'espaco', 'Spacebar': 'espaco', 'MediaPlayPause': 'espaco', 'MediaPlay': 'espaco',
        'MediaPause': 'espaco', 'Pause': 'espaco', 'Play': 'espaco',
        'ArrowRight': 'direita', 'Right': 'direita', 'MediaTrackNext': 'direita', 'BrowserForward': 'direita',
        'ArrowLeft': 'esquerda', 'Left': 'esquerda', 'MediaTrackPrevious': 'esquerda', 'BrowserBack': 'esquerda',
        'ArrowDown': 'baixo', 'Down': 'baixo', 'ChannelUp': 'baixo',
        'ArrowUp': 'cima', 'Up': 'cima', 'ChannelDown': 'cima',
        'Enter': 'enter', 'Select': 'enter',
        'Home': 'inicio', 'BrowserHome': 'inicio'
    };
    const REPETEM = { direita: true, esquerda: true, baixo: true, cima: true };

    // The key codes of an engine without KeyboardEvent.key (Chromium before 51: Tizen 2017), remotes' included.
    const CODIGOS = { 32: 'espaco', 19: 'espaco', 415: 'espaco', 10252: 'espaco', 39: 'direita', 417: 'direita',
        37: 'esquerda', 412: 'esquerda', 40: 'baixo', 427: 'baixo', 38: 'cima', 428: 'cima', 13: 'enter', 36: 'inicio' };

    function nomeDaTecla(e) {
        if (typeof e.key === 'string' && e.key !== 'Unidentified')
            return /^[0-9]$/.test(e.key) ? e.key : TECLAS[e.key];
        const codigo = e.keyCode;
        if (codigo >= 48 && codigo <= 57) return String(codigo - 48);
        if (codigo >= 96 && codigo <= 105) return String(codigo - 96);
        return CODIGOS[codigo];
    }

    function aoTeclar(e) {
        if (e.ctrlKey || e.altKey || e.metaKey) return;
        const nome = nomeDaTecla(e);
        if (!nome) return;
        // A key the board reads is not the browser's (Space scrolls, Back leaves the page).
        e.preventDefault();
        if (e.repeat && !REPETEM[nome]) return;
        tecla(nome);
    }

    // A tap: the left third steps back, the right third on, the middle holds or releases. An engine without
    // pointer events (Chrome 55) sends a click.
    function aoTocar(e) {
        if (e.isPrimary === false || (e.pointerType !== 'touch' && e.pointerType !== 'pen' && e.button !== 0)) return;
        const terco = e.clientX / Math.max(1, window.innerWidth);
        tecla(terco < 1 / 3 ? 'esquerda' : terco >= 2 / 3 ? 'direita' : 'espaco');
    }

    function doisDigitosHora(d) { return doisDigitos(d.getHours()) + ':' + doisDigitos(d.getMinutes()); }

    // The band's mark and the status text: this browser's own hold, or else the window's while this browser
    // shows the window's page (a browser on its own turn through its sectors is not held by the window).
    function mostrarPausa() {
        const propria = posicaoSegura() !== null;
        let texto = '';
        if (propria) {
            const duracao = duracaoPausa();
            texto = duracao > 0
                ? 'Pausado: a rota\u00e7\u00e3o volta sozinha \u00e0s '
                    + doisDigitosHora(new Date(pausaPropria.ultimaTecla + duracao))
                : 'Pausado: tecle Home ou Espa\u00e7o para voltar \u00e0 rota\u00e7\u00e3o';
        }
        const espelhada = !propria && !!exibida && exibida.programa && !!estado && !!estado.pausado;
        if (espelhada) texto = estado.textoPausa || '';
        const pausado = propria || espelhada;
        el('pausa').hidden = !pausado;
        el('textoPausa').textContent = texto;
        el('avisoPausa').textContent = texto;
        document.body.classList.toggle('pausa-propria', propria);
    }

    function px(valor) { return valor + 'px'; }

    // The window's frame at this browser's scale (band, status bar).
    function aplicarJanela(j) {
        const r = document.documentElement.style;
        r.setProperty('--cabecalho', px(j.faixa));
        r.setProperty('--fonte-cabecalho', px(j.fonteFaixa));
        r.setProperty('--fonte-idade', px(j.fonteIdade));
        if (j.avisos) r.setProperty('--avisos', px(j.avisos));
        if (j.fonteAvisos) r.setProperty('--fonte-avisos', px(j.fonteAvisos));
        r.setProperty('--margem-esquerda', px(j.margemEsquerda));
        r.setProperty('--margem-direita', px(j.margemDireita));
        r.setProperty('--status', px(j.status));
        r.setProperty('--fonte-status', px(j.fonteStatus));
        r.setProperty('--largura-periodo', px(j.larguraPeriodo));
        r.setProperty('--margem-quadro', px(j.margemQuadro));
    }

    function aplicarCores(cores) {
        const r = document.documentElement.style;
        Object.keys(cores).forEach(function (tipo) {
            r.setProperty('--' + tipo + '-fundo', cores[tipo].fundo);
            r.setProperty('--' + tipo + '-texto', cores[tipo].texto);
        });
    }

    function celula(marca, texto, classe) {
        const c = document.createElement(marca);
        c.textContent = texto;
        if (classe) c.className = classe;
        return c;
    }

    // The movement takes the right of the bars' column, as in the window: the two changes and the small line.
    const PARTES_MOVIMENTO = [0.25, 0.25, 0.25];

    // A change as the window shows it: the arrow and the signed number in the colour of better or worse, or
    // the words when there is nothing to compare with.
    function variacao(v) {
        const caixa = celula('div', '', 'variacao');
        if (!v || v.pares === null) {
            caixa.classList.add('motivo');
            caixa.textContent = v ? v.motivo : '';
            return caixa;
        }
        caixa.classList.add(v.sentido);
        caixa.appendChild(celula('span', v.seta, 'seta'));
        caixa.appendChild(celula('span', ' ' + v.numero, ''));
        return caixa;
    }

    // The shift's pending pairs in all as a small line, midnight marked when the shift went past it.
    function linhaPequena(l, largura, altura, escuro) {
        const tela = document.createElement('canvas');
        tela.width = largura;
        tela.height = altura;
        const g = tela.getContext ? tela.getContext('2d') : null;
        if (!g || !l || l.linha.length < 2 || largura < 4) return tela;
        const inicio = movimento.inicioTurnoMs;
        const fim = Math.max(inicio + 1, l.linha[l.linha.length - 1][0]);
        let minimo = Infinity, maximo = -Infinity;
        l.linha.forEach(function (p) { minimo = Math.min(minimo, p[1]); maximo = Math.max(maximo, p[1]); });
        if (maximo - minimo < 1) { minimo -= 0.5; maximo += 0.5; }
        const x = function (ms) { return (ms - inicio) / (fim - inicio) * largura; };
        const y = function (v) { return altura - (v - minimo) / (maximo - minimo) * altura; };
        if (movimento.meiaNoiteMs !== null) {
            g.strokeStyle = escuro ? '#c8c8c8' : '#969696';
            g.lineWidth = 1;
            g.setLineDash([4, 3]);
            g.beginPath();
            g.moveTo(x(movimento.meiaNoiteMs), 0);
            g.lineTo(x(movimento.meiaNoiteMs), altura);
            g.stroke();
            g.setLineDash([]);
        }
        g.strokeStyle = escuro ? '#ffffff' : '#002346';
        g.lineWidth = Math.max(2, Math.round(altura / 14));
        g.beginPath();
        l.linha.forEach(function (p, k) {
            if (k === 0) g.moveTo(x(p[0]), y(p[1])); else g.lineTo(x(p[0]), y(p[1]));
        });
        g.stroke();
        return tela;
    }

    // One line of the summary: the sector, its four numbers and its bar, at the layout's column widths; then
    // its movement when there is one (`mov`: its line of /api/movimento.json).
    function linhaResumo(d, setor, textos, barra, classe, mov) {
        const linha = document.createElement('div');
        linha.className = 'linha-resumo ' + classe;
        const celulas = [setor].concat(textos);
        celulas.forEach(function (texto, c) {
            const caixa = celula('div', texto, c === 0 ? 'setor' : 'numero');
            caixa.style.width = px(d.larguras[c]);
            linha.appendChild(caixa);
        });
        const partes = movimento ? PARTES_MOVIMENTO.map(function (f) { return Math.floor(d.larguras[5] * f); }) : [];
        const larguraBarra = d.larguras[5] - partes.reduce(function (a, b) { return a + b; }, 0);
        const coluna = celula('div', '', 'coluna-barra');
        coluna.style.width = px(larguraBarra);
        if (barra && barra[2] > 0) {
            // Ends in ten-thousandths of the full bar, as the window rounds them.
            const total = document.createElement('div');
            total.className = 'barra';
            total.style.width = px((larguraBarra - 2 * d.margem) * barra[2] / 10000);
            [[0, barra[0], 'atrasados'], [barra[0], barra[1], 'hoje'], [barra[1], barra[2], 'depois']]
                .forEach(function (parte) {
                    const pedaco = document.createElement('div');
                    pedaco.className = parte[2];
                    pedaco.style.width = ((parte[1] - parte[0]) * 100 / barra[2]) + '%';
                    total.appendChild(pedaco);
                });
            coluna.appendChild(total);
        }
        linha.appendChild(coluna);
        if (!movimento) return linha;
        const caixas = [variacao(mov && mov.turno), variacao(mov && mov.diaAnterior), celula('div', '', 'pequena')];
        caixas.forEach(function (caixa, k) {
            caixa.style.width = px(partes[k]);
            linha.appendChild(caixa);
        });
        caixas[2].appendChild(linhaPequena(mov, Math.max(0, partes[2] - 2 * d.margem), Math.round(d.linha * 0.6),
            classe === 'fabrica'));
        return linha;
    }

    // A sector's own movement in the band (empty on the summary, or without a movement).
    function mostrarMovimentoFaixa(codigo) {
        const caixa = el('movimento');
        const mov = movimento && codigo !== null ? movimento.setores[codigo] : null;
        if (!mov) return trocarFilhos(caixa, []);
        const partes = [];
        [[movimento.tituloTurno, mov.turno], [movimento.tituloDiaAnterior, mov.diaAnterior]].forEach(function (p, k) {
            if (k > 0) partes.push(celula('span', ' \u00b7 ', ''));
            partes.push(celula('span', p[0] + ': ', ''));
            const v = variacao(p[1]);
            v.classList.add('na-faixa');
            partes.push(v);
        });
        trocarFilhos(caixa, partes);
    }

    // A screenful of the factory's summary in place of the grid.
    function desenharResumo(k) {
        const resumo = paginas.resumo;
        const d = telas.resumo;
        const tela = d.telas[k];
        const area = el('resumo');
        area.style.setProperty('--linha-resumo', px(d.linha));
        area.style.setProperty('--fonte-resumo', px(d.fonte));
        area.style.setProperty('--fonte-titulos-resumo', px(d.fonteTitulo));
        area.style.setProperty('--margem-resumo', px(d.margem));
        area.style.setProperty('--barra-resumo', px(d.barra));
        Object.keys(resumo.cores).forEach(function (parte) {
            area.style.setProperty('--resumo-' + parte, resumo.cores[parte]);
        });
        const linhas = [];
        const titulos = document.createElement('div');
        titulos.className = 'linha-resumo titulos';
        resumo.titulos.forEach(function (texto, c) {
            const classes = ['setor', 'atrasados', 'hoje', 'depois', 'total'];
            const titulo = celula('div', texto, classes[c]);
            titulo.style.width = px(d.larguras[c]);
            titulos.appendChild(titulo);
        });
        if (movimento) {
            // The titles' line after the five titles: what is left of the bars' column, then the movement's.
            const partes = PARTES_MOVIMENTO.map(function (f) { return Math.floor(d.larguras[5] * f); });
            const resto = celula('div', '', '');
            resto.style.width = px(d.larguras[5] - partes.reduce(function (a, b) { return a + b; }, 0));
            titulos.appendChild(resto);
            [movimento.tituloTurno, movimento.tituloDiaAnterior, movimento.tituloLinha].forEach(function (t, k) {
                const titulo = celula('div', t, 'variacao');
                titulo.style.width = px(partes[k]);
                titulos.appendChild(titulo);
            });
        }
        linhas.push(titulos);
        const doSetor = function (codigo) { return movimento ? movimento.setores[codigo] : null; };
        for (let i = tela.inicio; i < tela.fim; ++i) {
            const l = resumo.linhas[i];
            const linha = linhaResumo(d, d.setores[i], l.textos, l.barra, 'comum', doSetor(l.codigo));
            const a = andonDe(l.codigo);
            if (a && a.excedido) {
                linha.children[1].classList.toggle('andon', true);
                linha.classList.toggle('andon-pendente', !a.reconhecido);
            }
            linhas.push(linha);
        }
        linhas.push(linhaResumo(d, d.fabrica, resumo.total.textos, null, 'fabrica', movimento && movimento.fabrica));
        if (movimento) linhas.push(celula('div', movimento.nota, 'nota-movimento'));
        mostrarMovimentoFaixa(null);
        el('cabecalho').textContent = tela.cabecalho;
        trocarFilhos(area, linhas);
        el('grade').hidden = true;
        area.hidden = false;
    }

    // The board's andon, as the program decided it (estado.andon).
    function andonDe(codigo) {
        const a = estado && estado.andon ? estado.andon.setores : [];
        return a.find(function (s) { return s.setor === codigo; }) || null;
    }

    function mostrarAndon(escolha) {
        let texto = '';
        if (escolha && escolha.setor === -1) texto = estado && estado.andon ? estado.andon.texto : '';
        else if (escolha) {
            const a = andonDe(paginas.setores[escolha.setor].codigo);
            texto = a ? a.texto : '';
        }
        el('andon').textContent = texto;
    }

    function desenhar(escolha) {
        exibida = escolha;
        mostrarPausa();
        mostrarAndon(escolha);
        const resumo = !!escolha && escolha.setor === -1;
        const chave = escolha ? [paginas.numero, resumo ? 'resumo' : escolha.setor, escolha.tela, tamanhoTelas,
            resumo && estado ? JSON.stringify(estado.andon) : '', numeroMovimento].join('/')
            : 'vazio';
        if (chave === mostrado) return;
        mostrado = chave;
        if (resumo) return desenharResumo(escolha.tela);
        el('resumo').hidden = true;
        el('grade').hidden = false;
        // The summary's line of the same position holds the code as the window's header shows it.
        const linhaDoSetor = escolha && paginas.resumo ? paginas.resumo.linhas[escolha.setor] : null;
        mostrarMovimentoFaixa(escolha ? (linhaDoSetor ? linhaDoSetor.codigo : escolha.codigo) : null);
        if (!escolha) {
            el('cabecalho').textContent = 'SETOR';
            trocarFilhos(el('titulos'), []);
            trocarFilhos(el('linhas'), []);
            return;
        }
        const setor = paginas.setores[escolha.setor];
        const disposicao = telas.setores[escolha.setor];
        const tela = disposicao.telas[escolha.tela];
        // The five fixed columns, then the sole columns of this screenful, at the widths of the layout.
        const colunas = [0, 1, 2, 3, 4].concat(tela.solados.map(function (s) { return 5 + s; }));
        const grade = el('grade');
        const g = disposicao.grade;
        grade.style.setProperty('--linha', px(g.linha));
        grade.style.setProperty('--fonte', px(g.fonte));
        grade.style.setProperty('--fonte-titulos', px(g.fonteTitulo));
        grade.style.setProperty('--titulos', px(g.titulos));
        grade.style.setProperty('--margem', px(g.margem));
        grade.style.setProperty('--marca', px(g.marca));
        let largura = 0;
        const titulos = colunas.map(function (c) {
            const fixos = disposicao.titulosFixos || [];
            const texto = c < 5 ? (fixos[c] || setor.titulos[c]) : disposicao.titulosSolados[c - 5];
            const th = celula('th', texto, c < 5 ? 'fixa' : '');
            th.style.width = px(disposicao.larguras[c]);
            th.dataset.coluna = c;
            largura += disposicao.larguras[c];
            return th;
        });
        grade.style.width = px(largura);
        const linhas = [];
        for (let i = tela.inicio; i < tela.fim; ++i) {
            const linha = setor.linhas[i];
            const tr = document.createElement('tr');
            tr.className = linha.tipo;
            colunas.forEach(function (c) {
                if (c > 0) return tr.appendChild(celula('td', linha.textos[c], c < 2 ? 'esquerda' : ''));
                // The first cell starts with the strip of the row's mark, which tells its kind without colour.
                const td = celula('td', '', 'esquerda');
                const tipo = paginas.cores[linha.tipo];
                td.appendChild(celula('span', tipo && tipo.marca ? tipo.marca : '', 'marca'));
                td.appendChild(celula('span', linha.textos[c], ''));
                tr.appendChild(td);
            });
            linhas.push(tr);
        }
        el('cabecalho').textContent = tela.cabecalho;
        trocarFilhos(el('titulos'), titulos);
        trocarFilhos(el('linhas'), linhas);
    }

    function doisDigitos(n) { return (n < 10 ? '0' : '') + n; }
    function textoData(iso) {
        const d = new Date(iso);
        return doisDigitos(d.getDate()) + '/' + doisDigitos(d.getMonth() + 1) + ' '
            + doisDigitos(d.getHours()) + ':' + doisDigitos(d.getMinutes());
    }

    // The band: amber when the program says its numbers are old, or when this page lost contact with it.
    function faixa() {
        const intervalo = estado && estado.intervaloConsultaMs > 0 ? estado.intervaloConsultaMs
            : INTERVALO_SEM_CONSULTA_MS;
        const semContato = Date.now() - ultimoContato > 2 * intervalo;
        const antigos = estado && (estado.dadosAntigos || (antigosEm !== null && Date.now() >= antigosEm));
        let texto = '';
        if (semContato) {
            const idade = idadeNoContatoMs === null ? null : idadeNoContatoMs + Date.now() - ultimoContato;
            texto = 'SEM CONTATO COM O PAINEL';
            if (idade !== null) texto += ' \u2014 DADOS DE H\u00c1 ' + Math.floor(idade / 60000) + ' MIN';
            if (paginas && paginas.numero > 0) texto += ' (' + textoData(paginas.atualizadoEm) + ')';
        } else if (antigos && estado.ultimaAtualizacao) {
            texto = 'DADOS DE ' + textoData(estado.ultimaAtualizacao);
        }
        el('faixa').classList.toggle('antiga', semContato || !!antigos);
        el('idade').textContent = texto;
        // The program's error in the notices' band, with how often it came.
        const erro = estado && estado.erro
            ? estado.erro + (estado.repeticoesErro > 1 ? ' (' + estado.repeticoesErro + ' vezes)' : '') : '';
        if (erro !== erroMostrado) {
            // The same report once more goes on from the part on screen.
            const mesmo = erroMostrado !== null && estado && estado.erro && erroMostrado.indexOf(estado.erro) === 0;
            erroMostrado = erro;
            partesErro = erro ? partirErro(erro) : [''];
            if (!mesmo || parteErro >= partesErro.length) parteErro = 0;
        }
        el('avisoErro').textContent = partesErro[parteErro];
        el('avisos').classList.toggle('erro', erro !== '');
    }

    // A text longer than the notices' band, cut at its words and its line breaks into parts that fit, each with
    // its number, as the window cuts it; whole where the page cannot measure (a word wider than the band alone
    // is elided by the style sheet).
    function partirErro(texto) {
        const inteiro = texto.replace(/\s+/g, ' ').trim();
        let medir = null;
        let largura = 0;
        try {
            const caixa = el('avisoErro');
            const estilo = getComputedStyle(caixa);
            const contexto = document.createElement('canvas').getContext('2d');
            contexto.font = estilo.fontWeight + ' ' + estilo.fontSize + ' ' + estilo.fontFamily;
            medir = function (t) { return contexto.measureText(t).width; };
            largura = caixa.clientWidth - parseFloat(estilo.paddingLeft || '0') - parseFloat(estilo.paddingRight || '0');
        } catch (e) {
            medir = null;
        }
        if (!medir || !(largura > 0) || medir(inteiro) <= largura) return [inteiro];
        const util = Math.max(1, largura - medir(' (00/00)'));
        const partes = [];
        texto.split('\n').forEach(function (linha) {
            let parte = '';
            linha.split(/\s+/).filter(Boolean).forEach(function (palavra) {
                const junta = parte ? parte + ' ' + palavra : palavra;
                if (parte && medir(junta) > util) {
                    partes.push(parte);
                    parte = palavra;
                } else {
                    parte = junta;
                }
            });
            if (parte) partes.push(parte);
        });
        if (partes.length < 2) return partes.length ? partes : [inteiro];
        return partes.map(function (p, i) { return p + ' (' + (i + 1) + '/' + partes.length + ')'; });
    }

    function atualizarTelas() {
        const tamanho = window.innerWidth + 'x' + window.innerHeight;
        if (telas && tamanho === tamanhoTelas && telas.numero === paginas.numero) return Promise.resolve();
        // The whole screen tells the server how large a pixel is there, for the viewing distance.
        const tela = window.screen || {};
        return buscar('/api/telas.json?largura=' + window.innerWidth + '&altura=' + window.innerHeight
            + '&telaLargura=' + (tela.width || 0) + '&telaAltura=' + (tela.height || 0))
            .then(function (r) {
                if (r.json) {
                    telas = r.json;
                    tamanhoTelas = tamanho;
                    aplicarJanela(telas.janela);
                }
            });
    }

    // The movement follows its own number: it comes a moment after the refresh it belongs to.
    function atualizarMovimento(novo) {
        if (typeof novo.movimento !== 'number' || novo.movimento === numeroMovimento) return Promise.resolve();
        return buscar('/api/movimento.json').then(function (r) {
            if (r.naoMudou) return;
            movimento = r.json;
            numeroMovimento = novo.movimento;
        });
    }

    function atualizarPaginas(novo) {
        if (paginas && novo.instantaneo === paginas.numero) return Promise.resolve();
        return buscar('/api/paginas.json', etagPaginas).then(function (r) {
            if (r.naoMudou) return;
            paginas = r.json;
            etagPaginas = r.etag;
            aplicarCores(paginas.cores);
            el('periodo').textContent = paginas.periodo;
            el('atualizacao').textContent = paginas.numero > 0 ? paginas.textoAtualizacao : '';
            el('avisoAtualizacao').textContent = el('atualizacao').textContent;
        });
    }

    // The band turns amber at the moment the program's rule names, on this page's own clock: an alarm armed for
    // it, counted from when the question left (the answer may take a while to come back).
    function armarFaixa(novo, perguntadoEm) {
        if (alarmeFaixa !== null) clearTimeout(alarmeFaixa);
        alarmeFaixa = null;
        antigosEm = typeof novo.antigosEmMs === 'number' && novo.antigosEmMs >= 0 ? perguntadoEm + novo.antigosEmMs
            : null;
        if (antigosEm !== null && !novo.dadosAntigos) {
            alarmeFaixa = setTimeout(function () {
                alarmeFaixa = null;
                faixa();
            }, Math.max(0, antigosEm - Date.now()));
        }
    }

    // What this screen shows, for the server's fleet page: its name, sector, screenful, hold and the age of its
    // numbers.
    function vistaDaTela() {
        let setor = '';
        let pagina = '';
        if (exibida && pronta()) {
            const resumo = exibida.setor === -1;
            setor = resumo ? 'RESUMO' : exibida.codigo;
            const n = resumo ? telas.resumo.telas.length : telas.setores[exibida.setor].telas.length;
            pagina = (exibida.tela + 1) + '/' + n;
        }
        const idade = idadeNoContatoMs === null ? -1 : idadeNoContatoMs + Date.now() - ultimoContato;
        return '?tela=' + encodeURIComponent(nomeTela) + '&setor=' + encodeURIComponent(setor)
            + '&pagina=' + pagina + '&pausa=' + (el('pausa').hidden ? 0 : 1) + '&idade=' + idade
            + '&antigos=' + (el('faixa').classList.contains('antiga') ? 1 : 0);
    }

    function ciclo() {
        const perguntadoEm = Date.now();
        buscar('/api/estado.json' + vistaDaTela()).then(function (r) {
            const novo = r.json;
            return atualizarPaginas(novo).then(function () {
                return atualizarMovimento(novo);
            }).then(function () {
                estado = novo;
                return atualizarTelas();
            }).then(function () {
                // A good answer: the program's state and the pages it names are here.
                ultimoContato = Date.now();
                idadeNoContatoMs = estado.idadeDadosMs >= 0 ? estado.idadeDadosMs : null;
                armarFaixa(estado, perguntadoEm);
                falhasSeguidas = 0;
                if (window.sessionStorage) sessionStorage.removeItem('varquelin-recargas');
                redesenhar();
            });
        }).catch(function () {
            // No contact, or a refused answer: the page keeps its numbers and its band says how old they are.
            falhasSeguidas += 1;
        }).then(function () {
            faixa();
            const espera = falhasSeguidas === 0 ? POLL_MS
                : Math.min(ESPERA_MAXIMA_MS, POLL_MS * Math.pow(2, falhasSeguidas));
            setTimeout(ciclo, espera);
        });
    }

    // The style sheet and the fonts came with the page, or the page is reloaded until they do.
    function conferirArquivos() {
        const estilo = getComputedStyle(document.documentElement).getPropertyValue('--faixa-fundo').trim();
        if (estilo === '') return recarregar();
        if (document.fonts) {
            document.fonts.ready.then(function () {
                if (typeof document.fonts.forEach !== 'function') return;
                document.fonts.forEach(function (f) { if (f.status === 'error') recarregar(); });
            });
        }
    }

    window.addEventListener('resize', function () { mostrado = ''; erroMostrado = null; });
    document.addEventListener('keydown', aoTeclar);
    if (typeof window.PointerEvent === 'function') document.addEventListener('pointerup', aoTocar);
    else document.addEventListener('click', aoTocar);
    // The band follows the page's own clock, whether a poll is under way or not.
    setInterval(faixa, 1000);
    // A long error's parts, one after another.
    setInterval(function () {
        if (partesErro.length < 2) return;
        parteErro = (parteErro + 1) % partesErro.length;
        el('avisoErro').textContent = partesErro[parteErro];
    }, PARTE_ERRO_MS);
    // An own hold ends by itself at its time, polls or not.
    setInterval(function () {
        if (pausaPropria && !posicaoSegura()) redesenhar();
        mostrarPausa();
    }, 1000);
    conferirArquivos();
    ciclo();
})();
