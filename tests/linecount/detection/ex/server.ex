defmodule Server do
  @moduledoc "A tiny counter process."
  use GenServer

  def start_link(n), do: GenServer.start_link(__MODULE__, n, name: __MODULE__)

  @impl true
  def init(n), do: {:ok, n}

  @impl true
  def handle_call(:next, _from, n), do: {:reply, n, n + 1}
end
