#!/usr/bin/env bash
# Runs one benchmark N times (default 5) and prints its report once, every figure replaced by
# its median over the runs: one run on a shared machine varies too much to judge a goal. With
# several build folders (for example one of the previous version) the builds take turns in
# every round, so that each sees the same machine, and a report is printed per build:
#   bash bench/medianas.sh bench_odbc 5 /tmp/anterior/build build
# Lines are matched across runs by their words (the figures taken out) and, among lines of the
# same words, by their order in the run.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BENCH="$1"
VUELTAS="${2:-5}"
shift 2 || shift $#
BUILDS=("$@")
[ ${#BUILDS[@]} -eq 0 ] && BUILDS=("$RAIZ/build")
SALIDA="$(mktemp -d)"
trap 'rm -rf "$SALIDA"' EXIT
for ((i = 0; i < VUELTAS; i++)); do
  for ((b = 0; b < ${#BUILDS[@]}; b++)); do
    "${BUILDS[$b]}/bench/$BENCH" 2>/dev/null | grep '[0-9]' >"$SALIDA/$b.$i" || true
  done
done
for ((b = 0; b < ${#BUILDS[@]}; b++)); do
  echo "== ${BUILDS[$b]} ($BENCH, mediana de $VUELTAS vueltas)"
  awk '
    function mediana(lista,   v, n, i, j, t) {
      n = split(lista, v, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    FNR == 1 { delete vez }
    {
      linea = $0; clave = $0; gsub(/[0-9]+(\.[0-9]+)?/, "#", clave)
      gsub(/[ \t]+/, " ", clave)
      clave = clave SUBSEP (++vez[clave])
      if (!(clave in visto)) {
        visto[clave] = ++k; orden[k] = clave
        forma[clave] = $0; gsub(/[0-9]+(\.[0-9]+)?/, "#", forma[clave])
      }
      p = 0
      while (match(linea, /[0-9]+(\.[0-9]+)?/)) {
        p++; valores[clave, p] = valores[clave, p] " " substr(linea, RSTART, RLENGTH)
        if (!((clave, p) in decimales)) decimales[clave, p] = index(substr(linea, RSTART, RLENGTH), ".") ? length(substr(linea, RSTART, RLENGTH)) - index(substr(linea, RSTART, RLENGTH), ".") : 0
        linea = substr(linea, RSTART + RLENGTH)
      }
      cifras[clave] = p
    }
    END {
      for (i = 1; i <= k; i++) {
        c = orden[i]; salida = ""; resto = substr(c, 1, index(c, SUBSEP) - 1)
        # the words as the first run spaced them
        resto = forma[c]
        for (p = 1; p <= cifras[c]; p++) {
          n = index(resto, "#")
          salida = salida substr(resto, 1, n - 1) sprintf("%." decimales[c, p] "f", mediana(valores[c, p]))
          resto = substr(resto, n + 1)
        }
        print salida resto
      }
    }' "$SALIDA/$b".*
done
