/*======================================================
  Trigger W_ITEM controls 
  writing records in the table ITEM
=======================================================*/ 

TRIGGER PROCEDURE FOR Write OF ITEM OLD BUFFER OLDITEM.

IF ITEM.ORDER_ID <> OLDITEM.ORDER_ID
   OR  ITEM.LINE_NO <> OLDITEM.LINE_NO
THEN DO :
 
    IF STRING(ITEM.ORDER_ID) <> ''
    THEN DO :
        FIND FIRST ORDERS OF ITEM NO-LOCK NO-ERROR.
        IF NOT AVAILABLE ORDERS THEN DO:
            MESSAGE " ORDERS does not exist.  Update of ITEM forbidden".
            RETURN ERROR.
        END.
    END.
 
END.
