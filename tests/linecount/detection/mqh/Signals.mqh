//+------------------------------------------------------------------+
//| Signals.mqh                                                      |
//+------------------------------------------------------------------+
#property strict

bool IsNewBar()
  {
   static datetime last = 0;
   if(Time[0] == last) return false;
   last = Time[0];
   return true;
  }
