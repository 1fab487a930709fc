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
    const filtro = new Set((new URLSearchParams(location.search).get('setores') || '')
        .split(/[\s,]+/).filter(function (s) { return s.length > 0; }));

    let paginas = null;      // /api/paginas.json
    let etagPaginas = null;
    let telas = null;        // /api/telas.json for this window's size
    let tamanhoTelas = '';
    let estado = null;       // /api/estado.json
    let ultimoContato = Date.now(); // the last good answer
    let falhasSeguidas = 0;
    let idadeNoContatoMs = null;
    let mostrado = '';       // what is on screen: snapshot, sector, screenful, layout
    let propria = { setor: -1, tela: 0, desde: 0 }; // own rotation, when not following the program

    const el = function (id) { return document.getElementById(id); };

    // The page's files failed (a busy server refused one): the small loader in index.html reloads the page.
    function recarregar() {
        if (typeof window.recarregarPainel === 'function') window.recarregarPainel();
    }

    function buscar(url, etag) {
        const cabecalhos = etag ? { 'If-None-Match': etag } : {};
        const controle = new AbortController();
        const limite = setTimeout(function () { controle.abort(); }, TEMPO_LIMITE_MS);
        return fetch(url, { cache: 'no-store', headers: cabecalhos, signal: controle.signal }).then(function (r) {
            if (r.status === 304) return { naoMudou: true };
            if (!r.ok) throw new Error(url + ': ' + r.status);
            return r.json().then(function (json) { return { json: json, etag: r.headers.get('ETag') }; });
        }).finally(function () { clearTimeout(limite); });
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

    // Which sector and screenful to show now.
    function escolher() {
        const lista = visiveis();
        if (lista.length === 0 || !telas || telas.numero !== paginas.numero) return null;
        // The program's sector, by its code: the page's snapshot may be a moment older than the program's.
        const doPrograma = estado ? paginas.setores.findIndex(function (s) { return s.codigo === estado.codigoSetor; })
            : -1;
        if (doPrograma >= 0 && lista.indexOf(doPrograma) >= 0) {
            // Its own screenfuls turn within the time the program stays on that sector.
            const n = telas.setores[doPrograma].telas.length;
            const passo = intervaloPagina();
            let k = 0;
            if (passo > 0 && estado.telas > 0) {
                const decorrido = (estado.tela - 1) * passo + Math.max(0, estado.desdeTrocaMs)
                    + (Date.now() - ultimoContato);
                k = Math.min(n - 1, Math.floor(decorrido * n / (estado.telas * passo)));
            }
            propria = { setor: doPrograma, tela: k, desde: Date.now() };
            return { setor: doPrograma, tela: k };
        }
        // Not the program's sector (a hall's own list): its own turn through its sectors.
        const passo = intervaloPagina() || 10000;
        if (lista.indexOf(propria.setor) < 0) propria = { setor: lista[0], tela: 0, desde: Date.now() };
        if (Date.now() - propria.desde >= passo) {
            const n = telas.setores[propria.setor].telas.length;
            if (propria.tela + 1 < n) propria.tela += 1;
            else propria = { setor: lista[(lista.indexOf(propria.setor) + 1) % lista.length], tela: 0 };
            propria.desde = Date.now();
        }
        return { setor: propria.setor, tela: propria.tela };
    }

    function px(valor) { return valor + 'px'; }

    // The window's frame at this browser's scale (band, status bar).
    function aplicarJanela(j) {
        const r = document.documentElement.style;
        r.setProperty('--cabecalho', px(j.faixa));
        r.setProperty('--fonte-cabecalho', px(j.fonteFaixa));
        r.setProperty('--fonte-idade', px(j.fonteIdade));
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

    function desenhar(escolha) {
        const chave = escolha ? [paginas.numero, escolha.setor, escolha.tela, tamanhoTelas].join('/') : 'vazio';
        if (chave === mostrado) return;
        mostrado = chave;
        if (!escolha) {
            el('cabecalho').textContent = 'SETOR';
            el('titulos').replaceChildren();
            el('linhas').replaceChildren();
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
        let largura = 0;
        const titulos = colunas.map(function (c) {
            const texto = c < 5 ? setor.titulos[c] : disposicao.titulosSolados[c - 5];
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
            colunas.forEach(function (c) { tr.appendChild(celula('td', linha.textos[c], c < 2 ? 'esquerda' : '')); });
            linhas.push(tr);
        }
        el('cabecalho').textContent = tela.cabecalho;
        el('titulos').replaceChildren.apply(el('titulos'), titulos);
        el('linhas').replaceChildren.apply(el('linhas'), linhas);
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
        const antigos = estado && estado.dadosAntigos;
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
    }

    function atualizarTelas() {
        const tamanho = window.innerWidth + 'x' + window.innerHeight;
        if (telas && tamanho === tamanhoTelas && telas.numero === paginas.numero) return Promise.resolve();
        return buscar('/api/telas.json?largura=' + window.innerWidth + '&altura=' + window.innerHeight)
            .then(function (r) {
                if (r.json) {
                    telas = r.json;
                    tamanhoTelas = tamanho;
                    aplicarJanela(telas.janela);
                }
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
        });
    }

    function ciclo() {
        buscar('/api/estado.json').then(function (r) {
            const novo = r.json;
            return atualizarPaginas(novo).then(function () {
                estado = novo;
                return atualizarTelas();
            }).then(function () {
                // A good answer: the program's state and the pages it names are here.
                ultimoContato = Date.now();
                idadeNoContatoMs = estado.idadeDadosMs >= 0 ? estado.idadeDadosMs : null;
                falhasSeguidas = 0;
                if (window.sessionStorage) sessionStorage.removeItem('varquelin-recargas');
                desenhar(escolher());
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
                document.fonts.forEach(function (f) { if (f.status === 'error') recarregar(); });
            });
        }
    }

    window.addEventListener('resize', function () { mostrado = ''; });
    // The band follows the page's own clock, whether a poll is under way or not.
    setInterval(faixa, 1000);
    conferirArquivos();
    ciclo();
})();
