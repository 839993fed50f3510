import Zandoril.Core 1.0

ComposeDataView { modelType: Common.FT_Audio }
