//+------------------------------------------------------------------+
//| Utils.mqh                                                        |
//+------------------------------------------------------------------+
#property copyright "Example"

double Spread(const string symbol)
  {
   MqlTick tick;
   if(!SymbolInfoTick(symbol, tick))
      return 0.0;
   return tick.ask - tick.bid;
  }
