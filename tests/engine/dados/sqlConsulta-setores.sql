SELECT i.* FROM (
select I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, sum(G.QTPED_IT) QTDE, S.COD_SE SETOR, S.NOME_SE DESC_SETOR,
(select FIRST 1 PD.dtsaida_ps FROM PRODUCAO_SETOR PD WHERE PD.prog_ps = I.prog_it AND PD.ficha_ps = I.ficha_it AND PD.setor_ps = PS.setor_ps) DATA_BAIXA
from PRODUCAO_SETOR_PREV PS
inner join SETOR S on PS.SETOR_PS = S.COD_SE
inner join ITENSPV I on I.PROG_IT = PS.PROG_PS
inner join PEDVENDA P on P.NUM_PV = I.PEDIDO_IT
inner join ITENSPVGRADE G on G.PEDIDO_IT = I.PEDIDO_IT and G.ITEM_IT = I.ITEM_IT
where PS.DTSAIDA_PS >= :DATA_SAIDA_INI and  PS.DTSAIDA_PS <= :DATA_SAIDA_FINAL and
      (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and
      (select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and PS2.CODIGO_SETOR_PS = S.COD_SE) > 0)
      or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))
 AND S.COD_SE in ('01', '02')
AND P.TIPO_PV NOT IN ('A', 'B')
group by I.PROG_IT, I.FICHA_IT, I.PROD_IT, I.PADRON_IT, PS.DTSAIDA_PS, PS.SETOR_PS, S.COD_SE, S.NOME_SE
) I
where (((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) > 0 and
(select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT and PS2.CODIGO_SETOR_PS = I.SETOR) > 0)
or ((select count(*) from PRODUTO_SETOR PS2 where PS2.CODIGO_PRODUTO_PS = I.PROD_IT) = 0))
AND I.DATA_BAIXA IS NULL



Parametros usados na consulta: 
DATA_SAIDA_INI: 10/12/2026
DATA_SAIDA_FINAL: 20/12/2026 23:59:59
